/*
 * Builds the appearance settings page: a theme combo box and two zoom groups, each made of a
 * slider, a ratio label and an Apply button, with their notes in the right column. ZoomScale maps
 * slider positions 1 to 100 linearly onto a zoom range, and back again. init first sets each
 * editor to the current value and only then connects it. After that, choosing a theme switches it
 * at once, while moving a slider only relabels its ratio until Apply writes the zoom into its
 * node.
 */
#include "themeoptionpage.h"

#include "optionform.h"

#include <core/doral.h>
#include <mestra/thememanager.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace plova {

namespace {

// The labels of the shipped themes (the theme list's "label"), for the catalogue; a theme
// added later shows its label as written.
[[maybe_unused]] const char *const ThemeLabels[] = {
    QT_TRANSLATE_NOOP("plova::ThemeOptionPage", "Default"),
    QT_TRANSLATE_NOOP("plova::ThemeOptionPage", "Windows 7"),
};

// Both zoom sliders share this range; they start at 50 until init places them on the current zoom.
const int SliderMin = 1;
const int SliderMax = 100;
const int SliderStart = 50;

QString ratioText(double zoom)
{
    // With the default precision and 'g' format trailing zeros drop: 1.5 shows "x1.5", 2.0 shows
    // "x2".
    return QStringLiteral("x%1").arg(zoom, 0, 'g');
}

} // namespace

// In each scale width equals high minus low: 3.0 - 0.5 = 2.5 for the controls, 2.0 - 0.6 = 1.4 for
// the text.
const ThemeOptionPage::ZoomScale ThemeOptionPage::SizeScale{0.5, 3.0, 2.5};
const ThemeOptionPage::ZoomScale ThemeOptionPage::FontScale{0.6, 2.0, 1.4};

double ThemeOptionPage::ZoomScale::value(int position) const
{
    // Linear from position 1 (low) to 100 (high). Example for SizeScale at position 50: 2.5 / 99 *
    // 49 + 0.5 ≈ 1.737, times 10 rounds to 17, giving 1.7.
    const double zoom = (high - low) / (SliderMax - SliderMin) * (position - SliderMin) + low;
    return qRound(zoom * 10) / 10.0;
}

int ThemeOptionPage::ZoomScale::position(double zoom) const
{
    // Example for SizeScale with zoom 1.0: 1 + qRound(99 / 2.5 * 0.5) = 1 + qRound(19.8) = 21, and
    // value(21) rounds back to 1.0.
    return SliderMin + qRound((SliderMax - SliderMin) / width * (zoom - low));
}

ThemeOptionPage::ThemeOptionPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("appearance"), tr("Appearance"), parentWidget,
                              parent)
{
    buildForm();
    setTitle(label());
}

void ThemeOptionPage::buildForm()
{
    const OptionColumns columns = makeOptionColumns(contentWgt(),
                                                    QStringLiteral("horizontalLayout"));
    QGroupBox *theme = addOptionGroup(columns.left, QStringLiteral("groupBox"),
                                      tr("Theme Switching"));
    auto *row = new QHBoxLayout(theme);
    row->addWidget(new QLabel(tr("Select theme"), theme));
    m_cmbTheme = new QComboBox(theme);
    m_cmbTheme->setObjectName(QStringLiteral("cmbTheme"));
    row->addWidget(m_cmbTheme, 1);

    // Builds one zoom group and returns its slider, ratio label and Apply button through the
    // pointer arguments, so both groups share one layout: slider and ratio on top, Apply aligned
    // left below.
    auto zoomGroup = [&columns](const QString &name, const QString &title, const QString &suffix,
                                QSlider **slider, QLabel **ratio, QPushButton **apply) {
        QGroupBox *box = addOptionGroup(columns.left, name, title);
        *slider = new QSlider(Qt::Horizontal, box);
        (*slider)->setObjectName(QStringLiteral("sld") + suffix);
        (*slider)->setRange(SliderMin, SliderMax);
        (*slider)->setValue(SliderStart);
        *ratio = new QLabel(QStringLiteral("x1.0"), box);
        (*ratio)->setObjectName(QStringLiteral("lblRatio") + suffix);
        *apply = new QPushButton(tr("Apply"), box);
        (*apply)->setObjectName(QStringLiteral("btnApply") + suffix);
        auto *rows = new QVBoxLayout(box);
        auto *top = new QHBoxLayout;
        top->addWidget(*slider, 1);
        top->addWidget(*ratio);
        rows->addLayout(top);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(*apply);
        bottom->addStretch(1);
        rows->addLayout(bottom);
    };
    zoomGroup(QStringLiteral("groupBox_2"), tr("Control Scaling"), QStringLiteral("Size"),
              &m_sldSize, &m_lblRatioSize, &m_btnApplySize);
    zoomGroup(QStringLiteral("groupBox_3"), tr("Font Scaling"), QStringLiteral("Font"),
              &m_sldFont, &m_lblRatioFont, &m_btnApplyFont);

    // The note starts empty and is then given three notes joined by empty paragraphs; the bodies
    // are HTML-escaped because the label shows rich text.
    QLabel *note = addOptionNote(columns.right, QStringLiteral("lblNote"), QString(), QString());
    note->setText(
        optionNoteHtml(tr("Theme Switching"),
                       tr("Support to switch from one to another for vary platfroms.")
                           .toHtmlEscaped())
        + QStringLiteral("<p></p>")
        + optionNoteHtml(tr("Control Scaling"),
                         tr("Scale the size of widgets, icons and layouts in ui.").toHtmlEscaped())
        + QStringLiteral("<p></p>")
        + optionNoteHtml(tr("Font Scaling"),
                         tr("Scale the size of text shown in surface. ").toHtmlEscaped()));
    // Called only after every group and note is added, so the closing spacers sit below them.
    finishOptionColumns(columns);
}

// Every editor shows its value before it is connected: init neither switches the theme nor
// writes a zoom.
void ThemeOptionPage::init()
{
    mestra::BaseSettingPage::init();
    initTheme();
    initZoom(m_sldSize, m_lblRatioSize, m_btnApplySize, SizeScale,
             mestra::ThemeManager::sizeZoom(), QStringLiteral("mttheme.size_zoom"));
    // The text zoom is read from its node, with 1.0 when unset, while the control zoom comes from
    // the theme manager.
    initZoom(m_sldFont, m_lblRatioFont, m_btnApplyFont, FontScale,
             doral::m(QStringLiteral("mttheme.font_zoom"))->getDouble(1.0),
             QStringLiteral("mttheme.font_zoom"));
}

void ThemeOptionPage::initTheme()
{
    const QString current = mestra::ThemeManager::curThemeName();
    for (const QString &name : mestra::ThemeManager::getThemeNames()) {
        // Each label is translated in this page's context, which ThemeLabels feeds to the
        // catalogue; the theme's name stays as item data for switching.
        m_cmbTheme->addItem(tr(mestra::ThemeManager::getThemeLabel(name).toUtf8().constData()),
                            name);
        if (name == current)
            m_cmbTheme->setCurrentIndex(m_cmbTheme->count() - 1);
    }
    // Connected only after the list is filled and the current theme selected, so filling it
    // switches nothing.
    connect(m_cmbTheme, qOverload<int>(&QComboBox::currentIndexChanged), m_cmbTheme, [this] {
        mestra::ThemeManager::setCurrentTheme(m_cmbTheme->currentData(Qt::UserRole).toString());
    });
}

void ThemeOptionPage::initZoom(QSlider *slider, QLabel *ratio, QPushButton *apply,
                               const ZoomScale &scale, double zoom, const QString &node)
{
    // The ratio shows the zoom as stored, unrounded; the slider takes the nearest position.
    slider->setValue(scale.position(zoom));
    ratio->setText(ratioText(zoom));
    connect(slider, &QSlider::valueChanged, ratio,
            [ratio, scale](int position) { ratio->setText(ratioText(scale.value(position))); });
    // Apply writes the rounded zoom of the slider's position, e.g. position 21 writes 1.0 for the
    // control zoom.
    connect(apply, &QPushButton::clicked, this, [this, slider, scale, node] {
        doral::m(node)->set(this, scale.value(slider->value()));
    });
}

} // namespace plova
