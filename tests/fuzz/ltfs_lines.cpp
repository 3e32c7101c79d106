// One line that an LTFS tool printed, which may quote what the tape holds, read as every run of a
// tool reads each of its lines.

#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"
#include "tests/fuzz/Fuzzing.h"

using namespace orvane;
using orvane::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const std::optional<QVTLTOCommandOutputLine> line = QVTLTOCommandOutputLine::fromLine(text);
    require(line.has_value() == !text.isEmpty(), "every line but an empty one is read");
    if (!line)
        return 0;
    require(line->printID.isEmpty() || text.contains("LTFS" + line->printID + ' '),
            "a message's number is the line's own");
    require(line->isError() == line->printID.endsWith('E'), "an error is one by its number");
    require(!errorFromLine(*line, "Mount").has_value() || line->isError(),
            "only an error line is taken for a failure");
    (void)line->description();
    (void)deviceListStringFromLine(*line);
    (void)driverVendorFromLine(*line);
    (void)driverVersionFromLine(*line);
    return 0;
}
