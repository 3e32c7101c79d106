#pragma once

#include <QObject>
#include <QVariantMap>

#include <mutex>
#include <string>

namespace orvane {

/// Settings: stored values over registered factory values, in an INI file that only the user can
/// read. Any thread may read and write; every write reaches the disk at once.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    /// The program's settings, with the factory values registered.
    static UserDefaults& standard();

    /// The settings in <config folder>/<suiteName>.ini. A damaged file counts as empty.
    explicit UserDefaults(QString suiteName);

    void registerDefaults(const QVariantMap& factoryValues);

    /// The stored value, else the factory value, else an invalid variant. The file keeps numbers
    /// and Booleans as text, so prefer the typed getters.
    QVariant value(const QString& key) const;
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;

    /// Whether the key has a value of its own rather than a factory value.
    bool isStored(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    /// Reads the file again, from where the config folder is now.
    void reload();

signals:
    /// Emitted on the thread that made the change.
    void changed(const QString& key);

private:
    void store(const QString& key, const QVariant& value);

    const QString m_suiteName;
    mutable std::mutex m_mutex;
    std::string m_path;
    QVariantMap m_stored;
    QVariantMap m_factoryValues;
};

} // namespace orvane
