#pragma once

#include "editor/widgets/basecontentwidget.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace senk {
class Spin;
}

// The editor of SocketCreate: the address and port of the peer and the socket's name. A new
// statement needs a name the program does not use yet; replacing a SocketCreate line may keep
// the name that line gives.
class PLOVA_EXPORT SocketCreateWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit SocketCreateWidget(QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    QString value() const override;
    bool check() override;
    bool check(bool replacing) override;

public slots:
    void on_cmbSocketType_currentIndexChanged(const QString &arg1);

private:
    bool checkAddress();
    bool checkNewName();
    void report(const QString &text);

    QLabel *m_lblSocketType;
    QComboBox *m_cmbSocketType;
    QLabel *m_lblIP;
    QLineEdit *m_edtIP;
    senk::Spin *m_spnPort;
    QLineEdit *m_edtSocketName;
    QLabel *m_lblTerminator;
    QLineEdit *m_edtTerminator;
};
