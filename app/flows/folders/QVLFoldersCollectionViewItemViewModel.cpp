#include "app/flows/folders/QVLFoldersCollectionViewItemViewModel.h"

#include "app/flows/SelectionImage.h"
#include "engine/record/QVLFolder.h"
#include "platform/ValueTransformers.h"
#include "platform/Volumes.h"

namespace orvane {

using Model = QVLFoldersCollectionViewItemViewModel;

Model::QVLFoldersCollectionViewItemViewModel(std::shared_ptr<QVLFolder> folder, QVLType type)
    : m_folder(std::move(folder))
    , m_type(type)
    , m_folderName(m_folder->prettyDescription())
    , m_folderIcon(imageOfSelection(m_folder->prettyIcon()))
    , m_freeSize(showsFreeSize() ? fileSystemFreeSize(m_folder->path()) : kUnknownSize)
{
    connect(m_folder.get(), &QVLFolder::sizeChanged, this, &Model::sizeChanged);
}

std::uint64_t Model::size() const
{
    return showsFreeSize() ? m_freeSize : m_folder->size();
}

QString Model::sizeDescription() const
{
    if (size() == kUnknownSize)
        return {};
    switch (m_type) {
    case QVLType::Source: return tr("in use");
    case QVLType::Destination: return tr("free");
    default: return {};
    }
}

QString Model::subTextString() const
{
    if (size() == kUnknownSize)
        return tr("Calculating...");
    return QString("%1 %2").arg(QVIDiskSpaceToStringValueTransformer::transformedValue(size()),
                                sizeDescription());
}

bool Model::showsFreeSize() const
{
    return m_type == QVLType::Destination || m_type == QVLType::Archive;
}

} // namespace orvane
