#pragma once

#include "app/base/Sheet.h"

#include <string>
#include <vector>

namespace orvane {

/// Lets the user choose items on disk. The desktop's own dialogs cannot pick files and folders
/// together, nor wait their turn among the sheets.
class OpenPanel : public Sheet {
    Q_OBJECT

public:
    enum class Choice { oneFolder, filesAndFolders };
    using ChoiceHandler = std::function<void(const std::vector<std::string>& paths)>;

    /// `onChoice` is not called after Cancel.
    OpenPanel(Choice choice, const QString& startFolder, ChoiceHandler onChoice);

private:
    void choose(const QStringList& paths);

    ChoiceHandler m_onChoice;
};

void showOpenPanel(QWidget* view, OpenPanel::Choice choice, const QString& startFolder,
                   OpenPanel::ChoiceHandler onChoice);

} // namespace orvane
