#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace plova {

// The appearance page ("appearance"): the theme, switched as soon as another is chosen, and
// two zooms, of the controls (0.5 to 3.0) and of the text (0.6 to 2.0), in steps of 0.1.
// A slider only shows its zoom; "Apply" writes it into the theme's node, which the theme
// manager follows.
class PLOVA_EXPORT ThemeOptionPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    // A slider's zoom range and the reverse of its rule.
    struct ZoomScale
    {
        double low;
        double high;
        double width; // the divisor of the reverse rule

        // The zoom a slider position gives, rounded to one decimal.
        double value(int position) const;
        // The slider position for a zoom (the slider clamps it to its range).
        int position(double zoom) const;
    };
    static const ZoomScale SizeScale;
    static const ZoomScale FontScale;

    ThemeOptionPage(QWidget *parentWidget, QObject *parent = nullptr);

public slots:
    void init() override;

private:
    void buildForm();
    void initTheme();
    void initZoom(QSlider *slider, QLabel *ratio, QPushButton *apply, const ZoomScale &scale,
                  double zoom, const QString &node);

    QComboBox *m_cmbTheme = nullptr;
    QSlider *m_sldSize = nullptr;
    QLabel *m_lblRatioSize = nullptr;
    QPushButton *m_btnApplySize = nullptr;
    QSlider *m_sldFont = nullptr;
    QLabel *m_lblRatioFont = nullptr;
    QPushButton *m_btnApplyFont = nullptr;
};

} // namespace plova
