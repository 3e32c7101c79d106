#include "app/shell/support/AboutWindowController.h"

#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Paint.h"
#include "app/widgets/ImageView.h"
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "platform/Services.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QPushButton>
#include <QShortcut>

namespace orvane {

namespace {

constexpr QSize kIconSize(128, 128);
constexpr int kWidth = 540;

constexpr std::pair<const char*, const char*> kLibraries[] = {
    {"Qt", "LGPL 3"},          {"libfuse, libmount, libudev", "LGPL 2.1"},
    {"OpenSSL", "Apache 2.0"}, {"libarchive, xxHash", "BSD"},
    {"{fmt}", "MIT"},          {"SQLite, tl::expected", "Public domain"},
};

} // namespace

AboutWindowController::AboutWindowController()
{
    setWindowTitle(tr("About %1").arg(program::displayName()));
    for (const auto key : {QKeySequence::Close, QKeySequence::Cancel})
        new QShortcut(key, this, this, &QWidget::close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 32, 36, 32);
    layout->setSpacing(28);
    layout->addWidget(new ImageView(artwork(Artwork::AppIcon, kIconSize)), 0, Qt::AlignTop);
    layout->addLayout(makeTexts(), 1);
    setFixedSize(kWidth, heightForWidth(kWidth));
}

QLayout* AboutWindowController::makeTexts()
{
    QLabel* name = makeLabel(program::displayName());
    name->setFont(systemFont(28, QFont::DemiBold));

    QLabel* version = makeExplanationLabel(
        tr("Version %1 (Build %2)").arg(program::version(), program::buildNumber()));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QLabel* credits = makeLabel(tr("Archives folders to LTO tape, verifies them and brings them "
                                   "back. Made by the Orvane team."));
    credits->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(18);
    texts->addWidget(credits);
    texts->addSpacing(22);
    texts->addLayout(makeAcknowledgements());

    if (const auto productPage = serviceAddress(Service::productPage)) {
        auto* visit = new QPushButton(tr("Visit the Website"));
        connect(visit, &QPushButton::clicked, this,
                [productPage] { desktop::openUrl(*productPage); });
        texts->addSpacing(22);
        texts->addWidget(visit, 0, Qt::AlignLeft);
    }
    return texts;
}

QLayout* AboutWindowController::makeAcknowledgements()
{
    auto* list = new QFormLayout;
    list->setVerticalSpacing(5);
    list->addRow(makeTitleLabel(tr("Acknowledgements")));
    for (const auto& [libraries, licence] : kLibraries) {
        QLabel* names = makeLabel(libraries);
        names->setFont(systemFont(12));
        QLabel* terms = makeExplanationLabel(licence);
        terms->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        terms->setWordWrap(false);
        list->addRow(names, terms);
    }
    return list;
}

} // namespace orvane
