#include "app/shell/support/AboutWindowController.h"

#include "app/base/Labels.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Paint.h"
#include "app/widgets/ImageView.h"
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "platform/Services.h"

#include <QBoxLayout>
#include <QFile>
#include <QFormLayout>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace orvane {

namespace {

constexpr QSize kIconSize(128, 128);
constexpr int kWidth = 540;

/// The names of the libraries under each licence, in the order in which the licences come first.
std::vector<std::pair<QString, QStringList>> librariesByLicence()
{
    std::vector<std::pair<QString, QStringList>> groups;
    for (const LinkedLibrary& library : AboutWindowController::linkedLibraries()) {
        auto group =
            std::ranges::find(groups, library.licence, &decltype(groups)::value_type::first);
        if (group == groups.end())
            group = groups.insert(groups.end(), {library.licence, {}});
        group->second << library.name;
    }
    return groups;
}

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

std::vector<LinkedLibrary> AboutWindowController::linkedLibraries()
{
    QFile file(":/libraries.txt");
    std::vector<LinkedLibrary> libraries;
    if (!file.open(QIODevice::ReadOnly))
        return libraries;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList fields = line.split('|');
        if (line.startsWith('#') || fields.size() != 3)
            continue;
        libraries.push_back({.name = fields[0].trimmed(),
                             .licence = fields[1].trimmed(),
                             .sharedObjects = fields[2].split(' ', Qt::SkipEmptyParts)});
    }
    return libraries;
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
    for (const auto& [licence, libraries] : librariesByLicence()) {
        QLabel* names = makeLabel(libraries.join(", "));
        names->setFont(systemFont(12));
        QLabel* terms = makeExplanationLabel(licence);
        terms->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        terms->setWordWrap(false);
        list->addRow(names, terms);
    }
    return list;
}

} // namespace orvane
