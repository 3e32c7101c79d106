#pragma once

#include "app/drives/sheets/QVLDriveEvent.h"

#include <span>

namespace orvane {

/// The model of a sheet that follows one drive's command: it lets only that drive's events in, and
/// collects their errors by importance. The sheet's host owns it, on the main thread.
class QVLDriveEventViewModel : public QObject {
    Q_OBJECT

public:
    /// Takes one of the codes below, or one of a subclass.
    using CompletionBlock = std::function<void(int code)>;
    /// Runs the command that the arguments name under kQVTLTOLTFSCommandTypeKey.
    using CommandBlock = std::function<void(const QVariantMap& arguments)>;
    static constexpr int kCancelled = 0;
    static constexpr int kCompleted = 1;

    QVLDriveEventViewModel(QVTLTODrivePtr drive, CompletionBlock completionBlock);

    const QVTLTODrivePtr& drive() const { return m_drive; }

    const QString& viewTitle() const { return m_viewTitle; }
    const QString& viewDescription() const { return m_viewDescription; }
    const QString& firstButtonTitle() const { return m_firstButtonTitle; }
    const QString& secondButtonTitle() const { return m_secondButtonTitle; }

    virtual void firstButtonPressed() {}
    virtual void secondButtonPressed() {}

    void handleEvent(const QVLDriveEvent& event);
    /// Without an event, it is the model's own drive that is done.
    virtual void handleCompletion(const std::optional<QVLDriveEvent>& event);
    void cancel();
    bool isCancelled() const { return m_isCancelled; }

    /// The LTFS message numbers that matter most, in order.
    static std::span<const int> errorPriorities();
    /// Whether it is one of the messages that only accompany another.
    static bool ignoreError(const Error& error);
    void addError(const Error& error);
    void resetErrors() { m_errors.clear(); }
    /// The most important comes first.
    const QList<Error>& errors() const { return m_errors; }
    std::optional<Error> error() const;
    virtual bool failed() const { return !m_errors.isEmpty(); }

signals:
    /// A title, the description or a button's title.
    void textsChanged();
    void eventUpdateSignal(const QString& line);
    void eventActiveSignal(bool isActive);

protected:
    /// Starts over for this drive: not cancelled, and without errors.
    void resetForDrive(QVTLTODrivePtr drive);
    bool isOwnDrive(const QVLDriveEvent& event) const;
    virtual void sendEvent(const QVLDriveEvent& event);
    void complete(int code);

    void setViewTitle(const QString& title);
    void setViewDescription(const QString& description);
    void setFirstButtonTitle(const QString& title);
    void setSecondButtonTitle(const QString& title);

private:
    void setText(QString& member, const QString& text);

    QVTLTODrivePtr m_drive;
    CompletionBlock m_completionBlock;
    QString m_viewTitle;
    QString m_viewDescription;
    QString m_firstButtonTitle;
    QString m_secondButtonTitle;
    QList<Error> m_errors;
    bool m_isCancelled = false;
};

} // namespace orvane
