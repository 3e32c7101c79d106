#pragma once

#include "platform/Error.h"

#include <QObject>

namespace orvane {

/// Writes descriptions of this computer for support. It lives on the main thread, where its
/// completions and signals arrive, and works in the background.
class QVLSystemProfiler : public QObject {
    Q_OBJECT

public:
    enum class DataType { SPThunderboltDataType, SPSASDataType };

    /// Writes the full profile as XML. `outputComplete` comes once, after the file is closed.
    void writeToPath(const std::string& path, std::function<void(bool succeeded)> outputComplete);

    /// Writes a plain-text report, which is empty when there are no such devices. It blocks.
    static Result<void> createSystemProfileFileForType(DataType type, const std::string& path);

signals:
    /// The next stretch of the profile.
    void outputProgress(const QString& text);
};

} // namespace orvane
