#include "engine/logs/QVIMHLCreator.h"

#include "engine/logs/LogTexts.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "tapekit/base/DriveKeys.h"
#include "tapekit/content/NameComparison.h"

#include <algorithm>

namespace orvane {

namespace {

bool isForbiddenInXml(QChar character)
{
    const char16_t code = character.unicode();
    return (code < ' ' && code != '\t' && code != '\n' && code != '\r') || code >= 0xFFFE;
}

QString dateText(std::int64_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

QVIMHLCreator::QVIMHLCreator(LogFile draft, const ChecksumClass& checksumClass,
                             std::string rootPath, Names names, const QString& info)
    : m_file(std::move(draft))
    , m_checksumClass(checksumClass)
    , m_rootPath(std::move(rootPath))
    , m_names(names)
{
    m_pending.open(QIODevice::WriteOnly);
    m_xml.setDevice(&m_pending);
    m_xml.setAutoFormatting(true);
    m_xml.writeStartDocument();
    m_xml.writeStartElement("hashlist");
    m_xml.writeAttribute("version", "1.1");

    m_xml.writeStartElement("orvane");
    addElement("rootPath", toQString(m_rootPath));
    addElement("info", info);
    m_xml.writeEndElement();
    addCreatorInfo();
}

QString QVIMHLCreator::tool()
{
    return QString("%1 %2 (Build %3)")
        .arg(program::displayName(), program::version(), program::buildNumber());
}

std::string QVIMHLCreator::fileName(std::string_view path, std::string_view rootPath, Names names)
{
    std::string name = pathRelativeTo(path, rootPath).value_or(std::string(path));
    return names == Names::composed ? composedName(name) : name;
}

std::optional<QString> QVIMHLCreator::reasonNameCannotBeListed(std::string_view name)
{
    if (!isValidUtf8(name))
        return QString("its name is not UTF-8");
    const QString text = toQString(name);
    const auto forbidden = std::ranges::find_if(text, isForbiddenInXml);
    if (forbidden == text.end())
        return std::nullopt;
    const QString code = QString::number(forbidden->unicode(), 16).toUpper().rightJustified(4, '0');
    return QString("its name holds U+%1, which XML 1.0 cannot carry").arg(code);
}

void QVIMHLCreator::addCreatorInfo()
{
    const QString now = dateText(QDateTime::currentSecsSinceEpoch());
    m_xml.writeStartElement("creatorinfo");
    addElement("name", host::fullUserName());
    addElement("username", host::userName());
    addElement("hostname", host::hostName());
    addElement("tool", tool());
    addElement("startdate", now);
    addElement("finishdate", now);
    m_xml.writeEndElement();
}

void QVIMHLCreator::addTapeInfo(const QVariantMap& tapeInfo)
{
    m_xml.writeStartElement("tapeinfo");
    addElement("vendor", textOrDash(tapeInfo, kQVTLTOVendorNameKey));
    addElement("product", textOrDash(tapeInfo, kQVTLTOProductNameKey));
    addElement("name", textOrDash(tapeInfo, kQVTLTOTapeNameKey));
    addElement("serial", textOrDash(tapeInfo, kQVTLTOSerialNameKey));
    m_xml.writeEndElement();
}

bool QVIMHLCreator::addHash(const Hash& hash)
{
    const std::string name = fileName(hash.path, m_rootPath, m_names);
    if (reasonNameCannotBeListed(name))
        return false;

    const QByteArray value(reinterpret_cast<const char*>(hash.value.data()),
                           std::ssize(hash.value));
    m_xml.writeStartElement("hash");
    addElement("file", toQString(name));
    addElement("size", QString::number(hash.size));
    addElement("lastmodificationdate", dateText(hash.modificationTime));
    addElement(m_checksumClass.name, m_checksumClass.stringForValue(value));
    addElement("hashdate", dateText(hash.hashTime));
    m_xml.writeEndElement();
    drain();
    return true;
}

Result<void> QVIMHLCreator::writeFile(const std::string& path)
{
    m_xml.writeEndDocument();
    drain();
    return m_file.publishAs(path);
}

void QVIMHLCreator::keepAsCutOff()
{
    drain();
    m_file.keepAsCutOff();
}

void QVIMHLCreator::addElement(const QString& name, const QString& text)
{
    QString carried = text;
    std::ranges::replace_if(carried, isForbiddenInXml, QChar(QChar::ReplacementCharacter));

    // A parser would read a bare carriage return as a line feed.
    m_xml.writeStartElement(name);
    const QStringList runs = carried.split('\r');
    m_xml.writeCharacters(runs.first());
    for (const QString& run : runs.sliced(1)) {
        m_xml.writeEntityReference("#13");
        m_xml.writeCharacters(run);
    }
    m_xml.writeEndElement();
}

void QVIMHLCreator::drain()
{
    QByteArray& bytes = m_pending.buffer();
    m_file.append(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    m_pending.seek(0);
    bytes.resize(0);
}

} // namespace orvane
