#include "app/drives/sheets/QVLDriveEventViewModel.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr std::array kErrorPriorities{
    17146, 17148,        // A deep recovery is required.
    11220, 11027,        // The consistency check failed.
    15012, 15044,        // Erasing failed.
    17168,               // Not formatted.
    10004, 12012, 14013, // Mounting failed.
};
constexpr std::array kIgnoredCodes{11311, 11331, 12016, 14075, 17016, 17037, 17164};

std::ptrdiff_t rankOf(const Error& error)
{
    const auto priorities = QVLDriveEventViewModel::errorPriorities();
    return std::ranges::find(priorities, error.code) - priorities.begin();
}

} // namespace

QVLDriveEventViewModel::QVLDriveEventViewModel(QVTLTODrivePtr drive,
                                               CompletionBlock completionBlock)
    : m_drive(std::move(drive))
    , m_completionBlock(std::move(completionBlock))
{}

void QVLDriveEventViewModel::handleEvent(const QVLDriveEvent& event)
{
    if (!isOwnDrive(event))
        return;
    if (!event.error)
        sendEvent(event);
    else if (!ignoreError(*event.error))
        addError(*event.error);
}

void QVLDriveEventViewModel::handleCompletion(const std::optional<QVLDriveEvent>& event)
{
    if (event && !isOwnDrive(*event))
        return;
    emit eventActiveSignal(false);
    complete(kCompleted);
}

void QVLDriveEventViewModel::cancel()
{
    m_isCancelled = true;
    emit eventActiveSignal(false);
    complete(kCancelled);
}

std::span<const int> QVLDriveEventViewModel::errorPriorities()
{
    return kErrorPriorities;
}

bool QVLDriveEventViewModel::ignoreError(const Error& error)
{
    return std::ranges::find(kIgnoredCodes, error.code) != kIgnoredCodes.end();
}

void QVLDriveEventViewModel::addError(const Error& error)
{
    m_errors.insert(std::ranges::upper_bound(m_errors, rankOf(error), {}, rankOf), error);
}

std::optional<Error> QVLDriveEventViewModel::error() const
{
    return m_errors.isEmpty() ? std::nullopt : std::optional(m_errors.first());
}

void QVLDriveEventViewModel::resetForDrive(QVTLTODrivePtr drive)
{
    m_drive = std::move(drive);
    m_isCancelled = false;
    resetErrors();
}

bool QVLDriveEventViewModel::isOwnDrive(const QVLDriveEvent& event) const
{
    return m_drive && event.drive && m_drive->isEqualToDrive(*event.drive);
}

void QVLDriveEventViewModel::sendEvent(const QVLDriveEvent& event)
{
    if (event.value)
        emit eventUpdateSignal(*event.value);
}

void QVLDriveEventViewModel::complete(int code)
{
    if (m_completionBlock)
        m_completionBlock(code);
}

void QVLDriveEventViewModel::setViewTitle(const QString& title)
{
    setText(m_viewTitle, title);
}

void QVLDriveEventViewModel::setViewDescription(const QString& description)
{
    setText(m_viewDescription, description);
}

void QVLDriveEventViewModel::setFirstButtonTitle(const QString& title)
{
    setText(m_firstButtonTitle, title);
}

void QVLDriveEventViewModel::setSecondButtonTitle(const QString& title)
{
    setText(m_secondButtonTitle, title);
}

void QVLDriveEventViewModel::setText(QString& member, const QString& text)
{
    if (std::exchange(member, text) != text)
        emit textsChanged();
}

} // namespace orvane
