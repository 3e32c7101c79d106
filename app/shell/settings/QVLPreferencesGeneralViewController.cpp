#include "app/shell/settings/QVLPreferencesGeneralViewController.h"

#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "engine/record/QVCChecksumOff.h"
#include "engine/record/TransferPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kPopUpWidth = 190;
constexpr int kGroupSpacing = 10;

QComboBox* makePopUp(const QString& name)
{
    auto* popUp = new QComboBox;
    popUp->setObjectName(name);
    popUp->setFixedWidth(kPopUpWidth);
    return popUp;
}

/// A transfer takes an unknown value for "none", so that is what is shown for it.
void selectEjectAction(QComboBox* popUp, const QString& action)
{
    const int index = popUp->findData(action);
    popUp->setCurrentIndex(index >= 0 ? index : popUp->findData(preferences::kEjectNone));
}

} // namespace

QVLPreferencesGeneralViewController::QVLPreferencesGeneralViewController()
    : m_checksumsPopUpButton(makeChecksumPopUp())
    , m_checksumExplanation(makeExplanationLabel({}, "checksumExplanation"))
    , m_afterArchivingPopupButton(
          makeEjectPopUp("afterArchiving", preferences::setEjectAfterArchive))
    , m_afterRetrievingPopupButton(
          makeEjectPopUp("afterRetrieving", preferences::setEjectAfterRetrieve))
    , m_skipItemsTextField(makeSkipItemsField())
    , m_skipItemsRefusal(makeLabel({}, "skipItemsRefusal"))
    , m_alsoSkipWhenRetrievingCheckbox(makeCheckbox(tr("Also skip these when retrieving"),
                                                    "alsoSkipWhenRetrieving",
                                                    preferences::setAlsoSkipWhenRetrieving))
    , m_retrieveWithFullPathCheckbox(makeCheckbox(tr("Recreate the full path from the tape"),
                                                  "retrieveWithFullPath",
                                                  preferences::setRetrieveWithFullPath))
    , m_prepopulateSerialCheckbox(makeCheckbox(tr("Propose today's date as the serial"),
                                               "prepopulateSerial",
                                               preferences::setPrepopulateSerial))
{
    layOut();
}

QIcon QVLPreferencesGeneralViewController::toolbarItemImage() const
{
    return artwork(Artwork::General);
}

bool QVLPreferencesGeneralViewController::isValidFileExtensions(const QString& text)
{
    return refusalOfFileExtensions(text).isEmpty();
}

QString QVLPreferencesGeneralViewController::refusalOfFileExtensions(const QString& text)
{
    static const QRegularExpression other(R"([^\p{L}\p{M}\p{N}.; ])");
    static const QRegularExpression letterOrDigit(R"([\p{L}\p{M}\p{N}])");
    static const QRegularExpression padding(R"(^[. ]+|[. ]+$)");
    if (text.isEmpty())
        return {};
    if (const auto found = other.match(text); found.hasMatch())
        return tr("\"%1\" cannot be in the list: use letters, digits and dots, with "
                  "semicolons between the extensions.")
            .arg(found.captured());
    for (const QString& part : text.split(';')) {
        const QString entry = part.trimmed();
        if (entry.isEmpty())
            return tr("The list has an empty entry: take out the semicolon that is left over.");
        if (!entry.startsWith('.'))
            return tr("\"%1\" needs a dot in front: \".%1\".").arg(entry);
        if (!entry.contains(letterOrDigit))
            return tr("\"%1\" names no extension: put letters or digits after the dot.").arg(entry);
        // A skipped extension is compared with what follows the last dot of a name.
        if (const QString extension = QString(entry).remove(padding); extension.contains('.'))
            return tr("\"%1\" can never match, since an extension is only what follows the "
                      "last dot of a name: \".%2\" would, and it skips every \".%2\" file.")
                .arg(entry, extension.section('.', -1).trimmed());
    }
    return {};
}

void QVLPreferencesGeneralViewController::showEvent(QShowEvent* event)
{
    refresh();
    QVIPreferencesViewController::showEvent(event);
}

void QVLPreferencesGeneralViewController::hideEvent(QHideEvent* event)
{
    showStoredSkipItems();
    m_skipItemsRefusal->hide();
    QVIPreferencesViewController::hideEvent(event);
}

QComboBox* QVLPreferencesGeneralViewController::makeChecksumPopUp()
{
    QComboBox* popUp = makePopUp("checksum");
    for (const ChecksumClass* checksum : preferences::allChecksumClasses())
        popUp->addItem(checksum->prettyName);
    connect(popUp, &QComboBox::activated, this, [this](int index) {
        preferences::setChecksum(*preferences::allChecksumClasses().at(index));
        explainChecksum();
    });
    return popUp;
}

QComboBox* QVLPreferencesGeneralViewController::makeEjectPopUp(const QString& name,
                                                               void (*store)(const QString&))
{
    QComboBox* popUp = makePopUp(name);
    popUp->addItem(tr("Eject the tape"), preferences::kEjectEject);
    popUp->addItem(tr("Unmount the tape"), preferences::kEjectUnmount);
    popUp->addItem(tr("Do not unmount"), preferences::kEjectNone);
    connect(popUp, &QComboBox::activated, this,
            [popUp, store](int index) { store(popUp->itemData(index).toString()); });
    return popUp;
}

QCheckBox* QVLPreferencesGeneralViewController::makeCheckbox(const QString& title,
                                                             const QString& name,
                                                             void (*store)(bool))
{
    auto* checkbox = new QCheckBox(title);
    checkbox->setObjectName(name);
    connect(checkbox, &QCheckBox::clicked, this, store);
    return checkbox;
}

QLineEdit* QVLPreferencesGeneralViewController::makeSkipItemsField()
{
    auto* field = new QLineEdit(preferences::skipItemsPathExtensions());
    field->setObjectName("skipItems");
    field->setPlaceholderText(tr("For example: .tmp; .bak"));
    connect(field, &QLineEdit::returnPressed, this,
            &QVLPreferencesGeneralViewController::commitSkipItems);
    // Return has stored the list by then; after Tab, a click elsewhere or another window the
    // stored list stays in force, and the field shows it again.
    connect(field, &QLineEdit::editingFinished, this,
            &QVLPreferencesGeneralViewController::showStoredSkipItems);
    return field;
}

void QVLPreferencesGeneralViewController::layOut()
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins({});
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    const auto endGroup = [form] { form->addItem(new QSpacerItem(0, kGroupSpacing)); };

    form->addRow(tr("Checksum:"), m_checksumsPopUpButton);
    m_checksumExplanation->setWordWrap(true);
    form->addRow(QString(), m_checksumExplanation);
    endGroup();
    form->addRow(tr("After archiving:"), m_afterArchivingPopupButton);
    form->addRow(tr("After retrieving:"), m_afterRetrievingPopupButton);
    endGroup();
    form->addRow(tr("Skip extensions:"), m_skipItemsTextField);
    m_skipItemsRefusal->setWordWrap(true);
    m_skipItemsRefusal->hide();
    form->addRow(QString(), m_skipItemsRefusal);
    form->addRow(
        QString(),
        makeExplanationLabel(
            tr("Begin each with a dot and separate them with semicolons. Press Return to save the "
               "list: leaving the field without it puts back the saved one.")));
    form->addRow(QString(), m_alsoSkipWhenRetrievingCheckbox);
    endGroup();
    form->addRow(tr("When retrieving:"), m_retrieveWithFullPathCheckbox);
    form->addRow(tr("When formatting:"), m_prepopulateSerialCheckbox);
}

void QVLPreferencesGeneralViewController::refresh()
{
    m_checksumsPopUpButton->setCurrentText(preferences::checksum().prettyName);
    explainChecksum();
    selectEjectAction(m_afterArchivingPopupButton, preferences::ejectAfterArchive());
    selectEjectAction(m_afterRetrievingPopupButton, preferences::ejectAfterRetrieve());
    m_alsoSkipWhenRetrievingCheckbox->setChecked(preferences::alsoSkipWhenRetrieving());
    m_retrieveWithFullPathCheckbox->setChecked(preferences::retrieveWithFullPath());
    m_prepopulateSerialCheckbox->setChecked(preferences::prepopulateSerial());
    showStoredSkipItems();
}

void QVLPreferencesGeneralViewController::explainChecksum()
{
    const bool isOff = &preferences::checksum() == &QVCChecksumOff::kClass;
    m_checksumExplanation->setText(
        isOff ? tr("Off skips the comparison: files are not read back from the tape, and no hash "
                   "list is written.")
              : tr("Every file is read back from the tape and compared before a transfer is "
                   "Completed."));
}

void QVLPreferencesGeneralViewController::commitSkipItems()
{
    const QString refusal = refusalOfFileExtensions(m_skipItemsTextField->text());
    if (refusal.isEmpty())
        preferences::setSkipItemsPathExtensions(m_skipItemsTextField->text());
    // The refused list is gone from the field, so the message says what it held.
    m_skipItemsRefusal->setText(refusal.isEmpty() ? QString()
                                                  : refusal + ' ' + tr("The list was not saved."));
    m_skipItemsRefusal->setVisible(!refusal.isEmpty());
    showStoredSkipItems();
    endEditing();
}

void QVLPreferencesGeneralViewController::showStoredSkipItems()
{
    const QString stored = preferences::skipItemsPathExtensions();
    if (m_skipItemsTextField->text() != stored)
        m_skipItemsTextField->setText(stored);
}

} // namespace orvane
