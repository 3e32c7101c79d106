#include "simulator/tools/ltfs/MountOptions.h"

#include "simulator/model/Encoding.h"

namespace orvane::sim {

namespace {

void setSyncType(MountOptions& options, const QString& type)
{
    constexpr qint64 longestPeriod = std::chrono::minutes(std::chrono::weeks(52)).count();

    options.syncsOnClose = type == "close";
    if (type == "close" || type == "unmount")
        options.syncPeriod.reset();
    else if (type.startsWith("time@"))
        options.syncPeriod.emplace(
            std::clamp<qint64>(decodeNumber(type.section('@', 1)), 1, longestPeriod));
    else if (type != "time")
        refuse("Unknown sync type " + type);
}

void takeOption(MountOptions& options, const QString& option)
{
    const QString name = option.section('=', 0, 0);
    const QString value = option.section('=', 1);
    if (name == "devname")
        options.device = value.toStdString();
    else if (name == "device_list")
        options.listsDevices = true;
    else if (name == "eject" || name == "noeject")
        options.ejects = name == "eject";
    else if (name == "sync_type")
        setSyncType(options, value);
    else if (!QStringList{"verbose", "quiet", "work_directory", "tape_backend"}.contains(name))
        options.fuseArguments.insert(options.fuseArguments.end(), {"-o", option.toStdString()});
}

} // namespace

MountOptions MountOptions::parse(const Arguments& arguments)
{
    MountOptions options;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (!word->starts_with("-o") || (*word == "-o" && word + 1 == arguments.end())) {
            options.fuseArguments.push_back(*word);
            continue;
        }
        const std::string list = *word == "-o" ? *++word : word->substr(2);
        for (const QString& option : QString::fromStdString(list).split(','))
            takeOption(options, option);
    }
    return options;
}

} // namespace orvane::sim
