#include "tapekit/ltfs/VolumeAttributes.h"

#include <array>
#include <sys/xattr.h>

namespace orvane {

namespace {

constexpr std::size_t kLargestValue = 4096;

QString textAttribute(const std::string& mountPoint, const char* name)
{
    std::array<char, kLargestValue> value;
    const ssize_t size = ::getxattr(mountPoint.c_str(), name, value.data(), value.size());
    return size > 0 ? QString::fromUtf8(value.data(), size) : QString();
}

} // namespace

QString nameOfVolume(const std::string& mountPoint)
{
    return textAttribute(mountPoint, "user.ltfs.volumeName");
}

QString barcodeOfVolume(const std::string& mountPoint)
{
    return textAttribute(mountPoint, "user.ltfs.volumeSerial").trimmed();
}

Result<void> writeVolumeIndex(const Directory& root)
{
    return checkSystemCall(::fsetxattr(root.descriptor(), "user.ltfs.sync", "1", 1, 0));
}

} // namespace orvane
