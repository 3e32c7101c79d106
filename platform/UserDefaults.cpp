#include "platform/UserDefaults.h"

#include "platform/FactoryDefaults.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <QSettings>

#include <unistd.h>

namespace orvane {

namespace {

/// The file may hold the mail key, and an editor leaves it readable by everyone.
constexpr mode_t kOwnerOnly = 0600;

QVariantMap readSettings(const std::string& path)
{
    ::chmod(path.c_str(), kOwnerOnly);
    const QSettings file(toQString(path), QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : file.allKeys())
        values[key] = file.value(key);
    if (file.status() != QSettings::FormatError)
        return values;

    // QSettings would refuse to write to it for good. Keep it for whoever edited it.
    ::rename(path.c_str(), (path + ".damaged").c_str());
    return {};
}

void writeSetting(const std::string& path, const QString& key, const QVariant& value)
{
    // QSettings keeps the mode that it finds.
    if (createDirectories(parentPath(path), 0700)
        && FileDescriptor::open(path, O_WRONLY | O_CREAT, kOwnerOnly))
        ::chmod(path.c_str(), kOwnerOnly);

    QSettings file(toQString(path), QSettings::IniFormat);
    if (value.isValid())
        file.setValue(key, value);
    else
        file.remove(key);
    file.sync();
    if (file.status() == QSettings::AccessError)
        systemLog("Could not save the settings in " + toQString(path));
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(program::bundleName());
    static std::once_flag registered;
    std::call_once(registered, [] { defaults.registerDefaults(factoryDefaults()); });
    return defaults;
}

UserDefaults::UserDefaults(QString suiteName)
    : m_suiteName(std::move(suiteName))
{
    reload();
}

void UserDefaults::registerDefaults(const QVariantMap& factoryValues)
{
    const std::scoped_lock lock(m_mutex);
    m_factoryValues.insert(factoryValues);
}

QVariant UserDefaults::value(const QString& key) const
{
    const std::scoped_lock lock(m_mutex);
    return m_stored.value(key, m_factoryValues.value(key));
}

QString UserDefaults::stringForKey(const QString& key) const
{
    // A text with commas that was typed into the file without quotes is read as a list.
    const QVariant found = value(key);
    return found.typeId() == QMetaType::QStringList ? found.toStringList().join(',')
                                                    : found.toString();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QString text = stringForKey(key).toLower();
    return text == "true" || text == "yes" || integerValue(text) != 0;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QString text = stringForKey(key);
    return text == "true" ? 1 : integerValue(text);
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return value(key).toDouble();
}

bool UserDefaults::isStored(const QString& key) const
{
    const std::scoped_lock lock(m_mutex);
    return m_stored.contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    store(key, value);
}

void UserDefaults::remove(const QString& key)
{
    store(key, {});
}

void UserDefaults::reload()
{
    const std::scoped_lock lock(m_mutex);
    m_path = joinPath(places::configFolder(), m_suiteName.toStdString() + ".ini");
    m_stored = readSettings(m_path);
}

void UserDefaults::store(const QString& key, const QVariant& value)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (m_stored.value(key) == value)
            return;
        if (value.isValid())
            m_stored[key] = value;
        else
            m_stored.remove(key);
        writeSetting(m_path, key, value);
    }
    emit changed(key);
}

} // namespace orvane
