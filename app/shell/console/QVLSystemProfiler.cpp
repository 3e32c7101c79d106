#include "app/shell/console/QVLSystemProfiler.h"

#include "app/shell/console/SystemItems.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Queues.h"

#include <QXmlStreamWriter>

namespace orvane {

namespace {

constexpr std::pair<const char*, SystemItems (*)()> kSections[] = {
    {"software", softwareFacts}, {"hardware", hardwareFacts}, {"pci", pciFacts},
    {"scsi", scsiFacts},         {"sas", sasFacts},           {"thunderbolt", thunderboltFacts},
};

/// Devices name themselves, and XML has no way to write a control character.
QString printable(QString text)
{
    std::ranges::replace_if(
        text, [](QChar character) { return character < u' '; }, u' ');
    return text;
}

void writeSection(QXmlStreamWriter& xml, const QString& name, const SystemItems& items)
{
    xml.writeStartElement(name);
    for (const SystemItem& item : items) {
        xml.writeStartElement("item");
        xml.writeAttribute("name", printable(item.name));
        for (const auto& [key, value] : item.properties) {
            xml.writeStartElement("property");
            xml.writeAttribute("name", key);
            xml.writeCharacters(printable(value));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QString fullProfile(const std::function<void(QString)>& progress)
{
    QString profile;
    qsizetype reported = 0;
    const auto report = [&] { progress(profile.mid(std::exchange(reported, profile.size()))); };

    QXmlStreamWriter xml(&profile);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("systemProfile");
    for (const auto& [name, gather] : kSections) {
        writeSection(xml, name, gather());
        report();
    }
    xml.writeEndDocument();
    report();
    return profile;
}

QString textReport(const SystemItems& items)
{
    QString report;
    for (const SystemItem& item : items) {
        report += item.name + ":\n";
        for (const auto& [key, value] : item.properties)
            report += QString("    %1: %2\n").arg(key, value);
        report += '\n';
    }
    return report;
}

Result<void> writeReport(const std::string& path, const QString& text)
{
    return createDirectories(parentPath(path)).and_then([&] {
        return writeFileAtomically(path, text.toStdString());
    });
}

} // namespace

void QVLSystemProfiler::writeToPath(const std::string& path,
                                    std::function<void(bool)> outputComplete)
{
    const auto progress =
        bindToMain(this, [this](const QString& text) { emit outputProgress(text); });
    const auto complete = bindToMain(this, std::move(outputComplete));
    runInBackground([path, progress, complete] {
        complete(writeReport(path, fullProfile(progress)).has_value());
    });
}

Result<void> QVLSystemProfiler::createSystemProfileFileForType(DataType type,
                                                               const std::string& path)
{
    const bool isThunderbolt = type == DataType::SPThunderboltDataType;
    return writeReport(path, textReport(isThunderbolt ? thunderboltFacts() : sasFacts()));
}

} // namespace orvane
