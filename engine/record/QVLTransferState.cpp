#include "engine/record/QVLTransferState.h"

#include <QCoreApplication>

#include <array>

namespace orvane {

namespace {

struct StateText {
    const char* name;
    bool showsEllipsis;
};

/// In the order of the states' numbers.
constexpr std::array<StateText, 25> kStateTexts{{
    {QT_TRANSLATE_NOOP("QVLTransferState", "Ready"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Active"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Indexing"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Test Drive Mounted"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Analyzing transfer"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Preparing"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Copying"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Verifying"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Analyzing Result"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cleaning up"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Reading Disk"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cleaning up"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cleaning up"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Clarivo Analysis"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Create Transfer Log"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Create MHL"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Update Tape Catalog"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Success"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Warnings"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cancelling"), true},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cancelled"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cancelled"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Cancelled"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Failed"), false},
    {QT_TRANSLATE_NOOP("QVLTransferState", "Failed"), false},
}};

StateText textOf(QVLTransferState state)
{
    const auto index = static_cast<std::size_t>(state);
    return index < kStateTexts.size() ? kStateTexts[index] : StateText{"", false};
}

} // namespace

QString QVLStringFromTransferType(QVLTransferType type)
{
    switch (type) {
    case QVLTransferType::Source: return "Source";
    case QVLTransferType::Destination: return "Destination";
    case QVLTransferType::Archive: return "Archive";
    case QVLTransferType::Retrieve: return "Retrieve";
    }
    return "Unknown";
}

QString QVLStringFromTransferState(QVLTransferState state)
{
    return QCoreApplication::translate("QVLTransferState", textOf(state).name);
}

bool QVLTransferStateShowsEllipsis(QVLTransferState state)
{
    return textOf(state).showsEllipsis;
}

} // namespace orvane
