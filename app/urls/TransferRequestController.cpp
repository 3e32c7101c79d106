#include "app/urls/TransferRequestController.h"

#include <QRegularExpression>

namespace orvane {

namespace {

using Code = TransferRequestController::TransferRequestError;

constexpr auto kSources = "sources";
constexpr auto kSourceTape = "sourcetape";
constexpr auto kDestinationPath = "destinationpath";
constexpr auto kDestinationTape = "destinationtape";
constexpr auto kDestinationFolder = "destinationfolder";

auto refuse(Code code, const QString& itemName)
{
    const QString kind = code == Code::missingQueryItem ? "missing" : "invalid";
    return failure({.domain = "TransferRequestError",
                    .code = int(code),
                    .description = kind + " query item " + itemName});
}

QByteArray decodedValue(const URLComponents& components, const char* name)
{
    return decodedOrAsGiven(components.value(name).value_or(""));
}

/// The system would end the path there, and so take it for another one.
bool containsNul(const QByteArray& path)
{
    return path.contains('\0');
}

bool leavesTheTape(const QByteArray& folder)
{
    return folder.trimmed().split('/').contains("..");
}

QByteArray cleanedSource(QByteArray entry)
{
    while (entry.startsWith(' ') || entry.startsWith('\t'))
        entry.remove(0, 1);
    while (entry.endsWith(' ') || entry.endsWith('\t'))
        entry.chop(1);
    entry = unquoted(decodedOrAsGiven(entry));
    while (entry.endsWith('/'))
        entry.chop(1);
    return entry;
}

/// At least one entry.
Result<QByteArrayList> readSources(const URLComponents& components)
{
    QByteArrayList sources = components.value(kSources).value_or("").split('|');
    std::ranges::transform(sources, sources.begin(), cleanedSource);
    sources.removeAll(QByteArray());
    if (sources.isEmpty())
        return refuse(Code::missingQueryItem, kSources);
    if (std::ranges::any_of(sources, containsNul))
        return refuse(Code::invalidQueryItem, kSources);
    return sources;
}

/// Those of an archive lie on disk.
Result<void> checkFullDiskPaths(const QByteArrayList& sources)
{
    const auto relative = std::ranges::find_if_not(sources, isFullDiskPath);
    if (relative == sources.end())
        return {};
    return failure({.domain = "TransferRequestError",
                    .code = int(Code::invalidQueryItem),
                    .description = relativePathReason(kSources, *relative)});
}

/// A file manager knows a tape by its catalogue folder, "Name (AB12C3)".
QString withoutCartridgeLabel(QString tapeName)
{
    static const QRegularExpression label(R"( \([A-Za-z0-9]{6}\)\z)");
    return tapeName.remove(label);
}

} // namespace

TransferRequestController::TransferRequestController(NotificationCenter& notificationCenter)
    : m_notificationCenter(notificationCenter)
{}

Result<void> TransferRequestController::retrieve(const URLComponents& components,
                                                 Sender sender) const
{
    const auto sources = components.value(kSources) ? readSources(components) : QByteArrayList();
    if (!sources)
        return failure(sources.error());

    const QString tape = QString::fromUtf8(
        removingPercentEncoding(components.value(kSourceTape).value_or("")).value_or(""));
    if (tape.isEmpty())
        return refuse(Code::missingQueryItem, kSourceTape);

    const QByteArray destination = decodedValue(components, kDestinationPath);
    if (destination.isEmpty() && sender == Sender::terminal)
        return refuse(Code::missingQueryItem, kDestinationPath);
    if (containsNul(destination))
        return refuse(Code::invalidQueryItem, kDestinationPath);
    if (!destination.trimmed().isEmpty() && !isFullDiskPath(destination.trimmed())) {
        return failure(
            {.domain = "TransferRequestError",
             .code = int(Code::invalidQueryItem),
             .description = relativePathReason(kDestinationPath, destination.trimmed())});
    }

    m_notificationCenter.post(
        QVLRetrieveCallFromURLScheme,
        {.sources = *sources,
         .sender = sender,
         .sourceTape = sender == Sender::finder ? withoutCartridgeLabel(tape) : tape,
         .destinationPath = destination});
    return {};
}

Result<void> TransferRequestController::archive(const URLComponents& components,
                                                Sender sender) const
{
    const auto sources = readSources(components);
    if (!sources)
        return failure(sources.error());
    if (const auto whole = checkFullDiskPaths(*sources); !whole)
        return whole;

    // Cut short at a NUL, a name could become the empty one, which means every tape.
    const QByteArray tape = decodedValue(components, kDestinationTape);
    if (containsNul(tape))
        return refuse(Code::invalidQueryItem, kDestinationTape);

    const QByteArray folder = decodedValue(components, kDestinationFolder);
    if (containsNul(folder) || leavesTheTape(folder))
        return refuse(Code::invalidQueryItem, kDestinationFolder);

    m_notificationCenter.post(kQVLArchiveCallFromURLScheme,
                              {.sources = *sources,
                               .sender = sender,
                               .destinationTape = QString::fromUtf8(tape),
                               .destinationFolder = folder});
    return {};
}

} // namespace orvane
