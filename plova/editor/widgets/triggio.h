#pragma once

#include "editor/widgets/basecontentwidget.h"

class QAbstractButton;
class QComboBox;
class QRadioButton;

namespace senk {
class DoubleSpin;
class Spin;
}

// The editor of TriggIO, the output event of a triggered motion: the trigger data it fills,
// the distance with its reference (end, start or time), and a digital output with a truth
// value or a group output with a number that fits its width.
class PLOVA_EXPORT TriggIO : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit TriggIO(QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

public slots:
    void OnBtnGroupIOClicked(QAbstractButton *button);
    void on_btnNewTriggData_clicked();

private:
    void setupUi();
    QStringList triggerData() const;
    void setMode(bool digital);
    void report(const QString &level, const QString &text);

    QComboBox *m_cmbTriggName;
    QComboBox *m_cmbFunction;
    senk::DoubleSpin *m_dspDistance;
    QRadioButton *m_rbtnDo;
    QComboBox *m_cmbDO;
    QRadioButton *m_rbtnGO;
    QComboBox *m_cmbGO;
    QComboBox *m_cmbDOValue;
    senk::Spin *m_spinGOValue;
};
