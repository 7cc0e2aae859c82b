/*
 * The "About" settings page builds a fixed form inside the base page's content widget. The form
 * has a version group, a company group with two rich-text labels and a centred rights notice
 * pushed to the bottom. The version label starts as "Unknown". init() binds it to the "version"
 * member of the answer node of "system.controller.get_params", so the label changes each time an
 * answer to that request arrives, whoever sent it. Only the version is ever updated after
 * construction; everything else is static translated text.
 */
#include "abouthelppage.h"

#include "formnames.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

AboutHelpPage::AboutHelpPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("about"), tr("About Velkan"), parentWidget, parent)
{
    // A margin-free layout on the content widget lets the inner form fill the whole page.
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = named(new QWidget(contentWgt()), "AboutHelpPage");
    form->setWindowTitle(QStringLiteral("Form"));
    form->resize(678, 502);
    outer->addWidget(form);
    auto *layout = named(new QVBoxLayout(form), "verticalLayout");

    auto *versionBox = named(new QGroupBox(tr("Version"), form), "groupBox_2");
    auto *grid = named(new QGridLayout(versionBox), "gridLayout");
    // The text stays "Unknown" until an answer to the controller's parameter request has written a
    // version.
    m_version = named(new QLabel(tr("Unknown"), versionBox), "lblRcVersion");
    // The controller's text, shown as it is.
    m_version->setTextFormat(Qt::PlainText);
    grid->addWidget(m_version, 1, 0);
    // The spacer spans rows 0 and 1 of column 1 and expands, which keeps the version label at its
    // natural width on the left.
    grid->addItem(new QSpacerItem(583, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1,
                  2, 1);
    layout->addWidget(versionBox);

    auto *companyBox = named(new QGroupBox(tr("Company Information"), form), "groupBox");
    auto *company = named(new QVBoxLayout(companyBox), "verticalLayout_2");
    auto *description = named(
        new QLabel(tr("<p><b>Robots that work beside people.</b></p><p>We design and build "
                      "collaborative robot arms, their controllers and the software to teach, "
                      "run and watch them, for workshops, laboratories and classrooms.</p>"),
                   companyBox),
        "label");
    description->setWordWrap(true);
    // Together with word wrap, the minimum width keeps a wrapped paragraph from shrinking to a
    // narrow column.
    description->setMinimumWidth(450);
    description->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    company->addWidget(description);
    auto *introduction = named(
        new QLabel(QStringLiteral("<p style=\"font-size:12pt; font-weight:bold; "
                                  "font-style:italic;\">%1</p><p style=\"font-size:12pt;\">"
                                  "%2</p>")
                       .arg(tr("Version Introduction"),
                            tr("Robot teaching, motion simulation, monitoring, engineering "
                               "management, and human-computer interaction functions of robot "
                               "control related operations.")),
                   companyBox),
        "label_3");
    introduction->setWordWrap(true);
    introduction->setMinimumWidth(450);
    company->addWidget(introduction);
    layout->addWidget(companyBox);

    // The expanding spacer takes the spare height, so the rights notice sits at the bottom of the
    // page.
    layout->addItem(new QSpacerItem(20, 69, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *rights = named(new QLabel(tr("Copyright © the makers of this station.\n"
                                       "All rights reserved.\n"
                                       "Copying or distributing it without permission is "
                                       "prohibited."),
                                    form),
                         "label_4");
    rights->setAlignment(Qt::AlignCenter);
    // Its lines wrap on a page narrower than they are at a large font.
    rights->setWordWrap(true);
    rights->setMinimumWidth(450);
    layout->addWidget(rights);
    // The page title repeats the label that was given to the base page.
    setTitle(label());
}

AboutHelpPage::~AboutHelpPage() = default;

void AboutHelpPage::init()
{
    // The page sends nothing: the controller settings page asks whenever it loads.
    doral::ModuleObject *version = mestra::ControllerManager::instance()
                                       ->responseMobj(QStringLiteral("system.controller.get_params"))
                                       ->cmobj(QStringLiteral("version"));
    // With m_version as the context object, the connection ends when the label is deleted. Every
    // later write of the version member replaces the text, including an empty one.
    connect(version, &doral::ModuleObject::changed, m_version,
            [this](const QVariant &value) { m_version->setText(value.toString()); });
}

void AboutHelpPage::render()
{
    // No page-specific rendering; the base page's styling is all this page needs.
    mestra::BaseSettingPage::render();
}

} // namespace plova
