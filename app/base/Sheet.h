#pragma once

#include <QDialog>

#include <functional>

namespace orvane {

/// A dialog that is modal to one window. A window shows one sheet at a time; others wait their
/// turn. Create it with `new`: from beginSheet() on it belongs to the window, and it deletes itself
/// after it has ended.
class Sheet : public QDialog {
    Q_OBJECT

public:
    using EndHandler = std::function<void(int code)>;

    Sheet();

    /// Attaches the sheet to the window of `view`; without a view it is modal to the application.
    /// `onEnd` runs once, when the sheet has left the screen.
    void beginSheet(QWidget* view, EndHandler onEnd = {});

    /// Also takes a sheet that is still waiting out of the queue. Only the first call counts.
    void endSheet(int code);

    /// Answers every open and waiting sheet with its cancel code, without asking.
    static void endAllSheets();

    /// While this is on, a sheet that begins is never shown, and gets its cancel code right after.
    static void setRefusesSheets(bool refuses);

protected:
    /// The answer "no": what the sheet ends with on Esc, with its window, and at quit.
    virtual int cancelCode() const { return 0; }

    /// Esc, or the title bar's close button. Override it to ask first, or to refuse.
    virtual void cancel() { endSheet(cancelCode()); }

private:
    enum class Stage { created, waiting, shown, ended };

    void reject() final { cancel(); }
    static void showNextSheetOf(const QWidget* window);

    Stage m_stage = Stage::created;
    EndHandler m_onEnd;
};

} // namespace orvane
