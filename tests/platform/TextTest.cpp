#include "platform/Text.h"

#include "platform/Arrays.h"
#include "platform/Dates.h"
#include "platform/Json.h"
#include "platform/ValueTransformers.h"
#include "platform/Volumes.h"
#include "tests/support/Testing.h"

#include <QLocale>

namespace orvane::test {
namespace {

TEST(Text, PadsCutsAndDecodes)
{
    EXPECT_EQ(stringByAppendingLine("Destination", "x", 4), "Destx\n");
    EXPECT_EQ(stringByAppendingLines("To:", {"a", "b"}, 5), "To:  a\n     b\n");
    EXPECT_EQ(substringFromFirstNewline("a\nb\nc"), "b\nc");
    EXPECT_EQ(truncatedUtf8("Café", 4), "Caf");
    EXPECT_EQ(qvc_dataFromHexadecimalBigEndian("0a0b0c0d"), "\x0d\x0c\x0b\x0a");
    EXPECT_EQ(qvc_dataFromHexadecimalBigEndian("0a0b"), std::nullopt);
    EXPECT_EQ(qvc_dataFromHexadecimalLittleEndian("0a0"), std::nullopt);
    EXPECT_EQ(flipped32bitsFromHexadecimalRepresentation("0a0b0c0dff"), 0x0d0c0b0au);
    EXPECT_EQ(qvi_hash("é"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(Values, BecomeJsonListsAndLaterDates)
{
    const float numbers[] = {0.5, 2, 3};
    EXPECT_EQ(jsonStringWithOption(arrayWithFloats(numbers), QJsonDocument::Compact), "[0.5,2,3]");
    EXPECT_FALSE(jsonDataWithOption("text", QJsonDocument::Compact));
    const auto firstTwoDoubled = [](float number, std::size_t index, bool& stop) {
        stop = index == 1;
        return number * 2;
    };
    EXPECT_THAT(mapObjectsUsingBlock(numbers, firstTwoDoubled), testing::ElementsAre(1, 4));
    EXPECT_EQ(dateByAddingYears(1, {{2024, 2, 29}, {8, 30}}),
              QDateTime({2025, 3, 1}, {8, 30}, Qt::UTC));
}

TEST(ValueTransformers, ChooseUnitsAtTheirBoundaries)
{
    const auto time = QVITimeToStringValueTransformer::transformedValue;
    const auto speed = QVITransferSpeedToStringValueTransformer::transformedValue;
    const auto size = QVIDiskSpaceToStringValueTransformer::transformedValue;
    const std::pair<QString, QString> cases[] = {
        {time(-5), "Less than a minute"},
        {time(NAN), "Less than a minute"},
        {time(59.9), "Less than a minute"},
        {time(119), "1 minute"},
        {time(3599), "59 minutes"},
        {time(3600), "1 hour"},
        {time(5400), "1.5 hours"},
        {time(4500), "1.2 hours"},
        {time(4860), "1.4 hours"},
        {speed(999.9), "999 B/s"},
        {speed(1000), "1 KB/s"},
        {speed(2.5e12), "2.5 TB/s"},
        {size(999), "999 Bytes"},
        {size(1'234'567), "1.2 MB"},
        {size(999'999'999'999), "1 TB"},
        {size(1'250'000'000), "1.2 GB"},
        {size(3'750'000), "3.8 MB"},
        {size(kUnknownSize), "Unknown"},
        {QVIDateToStringWithTimeValueTransformer::transformedValue({{2024, 3, 5}, {14, 7, 9}}),
         "2024-03-05 at 14.07.09"},
        {QVIPushConnectCodeToStringValueTransformer::transformedValue("0000"), ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    EXPECT_TRUE(
        QVIPushConnectCodeToStringValueTransformer::transformedValue("0471").contains(">0471<"));

    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(size(1'234'500'000'000'000), "1234,5 TB");
}

} // namespace
} // namespace orvane::test
