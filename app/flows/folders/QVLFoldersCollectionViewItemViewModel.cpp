#include "app/flows/folders/QVLFoldersCollectionViewItemViewModel.h"

#include "app/base/SelectionImage.h"
#include "engine/record/QVLFolder.h"
#include "platform/ValueTransformers.h"
#include "platform/Volumes.h"

namespace orvane {

QVLFoldersCollectionViewItemViewModel::QVLFoldersCollectionViewItemViewModel(
    std::shared_ptr<QVLFolder> folder, QVLType type)
    : m_folder(std::move(folder))
    , m_type(type)
    , m_folderName(m_folder->prettyDescription())
    , m_folderIcon(imageOfSelection(m_folder->prettyIcon()))
    , m_freeSize(showsFreeSize() ? fileSystemFreeSize(m_folder->path()) : kUnknownSize)
{
    connect(m_folder.get(), &QVLFolder::sizeChanged, this,
            &QVLFoldersCollectionViewItemViewModel::sizeChanged);
}

std::uint64_t QVLFoldersCollectionViewItemViewModel::size() const
{
    return showsFreeSize() ? m_freeSize : m_folder->size();
}

QString QVLFoldersCollectionViewItemViewModel::sizeDescription() const
{
    if (size() == kUnknownSize)
        return {};
    switch (m_type) {
    case QVLType::Source: return tr("in use");
    case QVLType::Destination: return tr("free");
    default: return {};
    }
}

QString QVLFoldersCollectionViewItemViewModel::subTextString() const
{
    if (size() == kUnknownSize)
        return tr("Calculating...");
    return QString("%1 %2").arg(QVIDiskSpaceToStringValueTransformer::transformedValue(size()),
                                sizeDescription());
}

bool QVLFoldersCollectionViewItemViewModel::showsFreeSize() const
{
    return m_type == QVLType::Destination || m_type == QVLType::Archive;
}

} // namespace orvane
