#include "engine/logs/TransfersUnderWay.h"

#include "engine/logs/LogFile.h"
#include "engine/record/QVITransferInfo.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/base/DriveKeys.h"

#include <QDateTime>

#include <map>
#include <tuple>

#include <unistd.h>

namespace orvane {

namespace {

constexpr std::string_view kNoteName = "transfer";

/// One line a value, whatever the names hold.
std::string line(std::string_view key, const QString& value)
{
    QString flat = value;
    flat.replace('\n', ' ').replace('\r', ' ');
    return std::string(key) + ": " + flat.toStdString() + '\n';
}

QString now()
{
    return QDateTime::currentDateTime().toString("yyyy-MM-dd 'at' HH.mm.ss");
}

std::map<QString, QString> fieldsOf(const std::string& note)
{
    std::map<QString, QString> fields;
    for (const QString& each : toQString(note).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = each.indexOf(": ");
        if (colon > 0)
            fields[each.left(colon)] = each.mid(colon + 2);
    }
    return fields;
}

QString tapeText(const std::map<QString, QString>& note)
{
    const QString tape = note.contains("tape") ? note.at("tape") : QString();
    const QString barcode = note.contains("barcode") ? note.at("barcode") : QString();
    QString text = "the tape '" + (tape.isEmpty() ? QString("-") : tape) + "'";
    if (!barcode.isEmpty())
        text += " (" + barcode + ")";
    return text;
}

QString cutOffLine(const std::map<QString, QString>& note)
{
    const auto field = [&](const char* key) {
        const auto found = note.find(key);
        return found != note.end() ? found->second : QString("-");
    };
    // A stage put in place without a sync, torn by a power cut.
    if (!note.contains("kind") || !note.contains("stage"))
        return "Transfer Manager - Cut off when Orvane ended: a transfer whose note was not whole. "
               "Its copies that it had not read back are not verified.";
    const bool isArchive = field("kind") == "Archive";
    const QString stage = field("stage");
    const QString what =
        isArchive ? QString("the archive of '%1' to %2").arg(field("source"), tapeText(note))
                  : QString("the retrieve of '%1' from %2 to '%3'")
                        .arg(field("source"), tapeText(note), field("destination"));
    QString said = QString("Transfer Manager - Cut off when Orvane ended: %1, begun %2, was %3 "
                           "when last heard of, %4.")
                       .arg(what, field("begun"), stage, field("since"));
    if (stage == TransferUnderWay::kWritingLog) {
        said += " Its copies had been verified; the log, when it was begun, is kept as cut off.";
    } else if (stage == TransferUnderWay::kFinishing) {
        said += isArchive ? " Its copies had been verified, but the tape's index may not hold "
                            "them, and its log was not written: mount the tape and archive the "
                            "folder again to be sure."
                          : " Its copies had been verified, but its log was not written.";
    } else {
        said += isArchive ? " Its copies on the tape that it had not read back are not verified: "
                            "archive the folder again, and it sets them aside and copies them "
                            "anew."
                          : " Its copies that it had not read back are not verified: retrieve "
                            "them again.";
    }
    return said;
}

} // namespace

TransferUnderWay::TransferUnderWay(const QVITransferInfo& record)
{
    const QVariantMap& tape = record.userInfo();
    m_head = line("kind", record.isArchive() ? "Archive" : "Retrieve")
             + line("source", record.sourceRootDescription())
             + line("destination", toQString(record.destinationRootPath()))
             + line("tape", tape.value(kQVTLTOTapeNameKey).toString())
             + line("barcode", tape.value(kQVTLTOSerialNameKey).toString())
             + line("begun", record.startDate().isValid()
                                 ? record.startDate().toString("yyyy-MM-dd 'at' HH.mm.ss")
                                 : now());
}

void TransferUnderWay::transferEnded()
{
    if (m_isWritten)
        ::unlink(m_path.c_str());
    m_isWritten = false;
}

std::string TransferUnderWay::folder()
{
    return joinPath(places::dataFolder(), ".Transfers Under Way");
}

void TransferUnderWay::noteStage(const QString& stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    const std::string note = m_head + line("stage", stage) + line("since", now());
    auto draft =
        createDirectories(folder()).and_then([] { return LogFile::createDraftIn(folder()); });
    if (!draft)
        return systemLog("Cannot note the transfer under way: " + draft.error().toString());
    draft->append(note);
    // The note is on the disk for good from the start; a later stage lost in a power cut only
    // leaves the stage before it, and the syncs would wait behind whatever the system is writing
    // out, such as the catalogue of a million items that the tape's mount has just written.
    const auto written = m_isWritten ? draft->replaceForNow(m_path)
                                     : draft->publishAs(joinPath(folder(), kNoteName));
    if (!written)
        return systemLog("Cannot note the transfer under way: " + written.error().toString());
    if (!m_isWritten)
        m_path = draft->path();
    m_isWritten = true;
}

std::vector<QString> TransferUnderWay::reportTransfersCutOff()
{
    std::vector<QString> said;
    const std::string notes = folder();
    for (const std::string& name : listDirectory(notes).value_or(std::vector<std::string>())) {
        const std::string path = joinPath(notes, name);
        // A draft is a note that was never put in place, and says nothing.
        if (!LogFile::isDraftName(name)) {
            if (const auto note = readFile(path)) {
                said.push_back(cutOffLine(fieldsOf(*note)));
                sendLogMessage(said.back());
            }
        }
        ::unlink(path.c_str());
    }
    return said;
}

} // namespace orvane
