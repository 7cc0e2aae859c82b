#pragma once

#include "baseguidepage.h"
#include "basewizard.h"

#include <QStringList>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace doral {
class ModuleObject;
}

namespace plova {

// The edit step of a frame record (tool, work object, user frame) in "plova.project.<kind>.
// _edit": name and description, the kind's own choices, and whether the frame is calibrated
// now, typed in or left. Next checks a changed name, links the chosen steps after the
// page's current state and then "finish" (every link the run uses is set, so links of
// earlier runs never matter), and writes the form into "_edit".
class PLOVA_EXPORT FrameEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    // kind: "tool", "wobj" or "user_frame"; itemWord: the name rules' word for it.
    FrameEditWizard(const QString &kind, const QString &itemWord, BaseGuidePage *owner,
                    QWidget *parent);

public slots:
    bool next() override;

protected:
    doral::ModuleObject *record() const;
    QVBoxLayout *form() const { return m_form; }
    QGroupBox *addGroup(const QString &title);
    struct Choice
    {
        QRadioButton **button;
        const char *name;
        QString text;
    };
    // Exclusive radio buttons in a row of group, the first one checked.
    void addChoices(QGroupBox *group, const QList<Choice> &choices);
    // The three calibration choices; added where the subclass's form wants them.
    void addCalibrationChoice();
    // Name, description and the calibration choice from the record.
    void loadCommon();
    // The steps after the edit step, in order ("finish" follows them).
    virtual QStringList followingSteps() const;
    // Writes the form into the record; the base writes name and description.
    virtual void write();

private:
    bool checkName();

    QString m_kind;
    QString m_itemWord;
    QVBoxLayout *m_form = nullptr;
    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
    QRadioButton *m_rdbCN = nullptr;
    QRadioButton *m_rdbCM = nullptr;
    QRadioButton *m_rdbNC = nullptr;
};

} // namespace plova
