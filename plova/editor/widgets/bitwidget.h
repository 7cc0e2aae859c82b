#pragma once

#include "editor/widgets/basecontentwidget.h"

class QComboBox;
class QLabel;

namespace senk {
class Spin;
}

// The editor of BitClear and BitSet: a byte or int variable and the bit position 1 to 8.
class PLOVA_EXPORT BitWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    BitWidget(QWidget *parent, KNDefines::InstructionType type);

    void setValue(const QString &statement) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

public slots:
    void on_cmbByteType_currentIndexChanged(int index);

private:
    QStringList variables(int kind) const;

    KNDefines::InstructionType m_type;
    QString m_template;
    int m_kind = 0; // 0 byte, 1 int
    QLabel *m_lblByteType;
    QComboBox *m_cmbByteType;
    QLabel *m_lblBitFunc_1;
    QComboBox *m_cmbData;
    QLabel *m_lblBitFunc_3;
    senk::Spin *m_spnBitFunc;
};
