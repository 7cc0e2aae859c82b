#pragma once

#include "deferredformpage.h"

#include <QVector>

#include <functional>

namespace senk {
class DoubleSpin;
}

class QPushButton;

namespace plova {

// The body parameters page: the Denavit-Hartenberg parameters of the seven axes (link
// length, link twist, link offset, joint angle; 28 numbers in the node
// "plova.robot.body.DH_params", axis by axis). Only the link offsets of axes 1, 3, 5 and 7
// can be edited; a text file whose first line holds 28 numbers replaces them all. Saving is
// automatic. Open to level 3 and up, in manual mode, with the controller idle.
//
// The parameters describe the arm the controller moves, so the page never writes values
// it has not read: until the controller's answer of 28 numbers came on this connection it
// refuses to save or import, and an entry that was neither edited nor imported goes back
// exactly as the controller sent it (a field would round it to 6 decimals and clamp it to
// its range). A file with an entry that is no number or out of its field's range changes
// nothing.
class PLOVA_EXPORT BodyParamsRobotPage : public DeferredFormPage
{
    Q_OBJECT
public:
    static constexpr int Count = 28;
    // Chooses the file to import: given caption, folder and filter, returns the file name,
    // empty when cancelled. Tests answer in place of the dialog; null gives the dialog back.
    using FileChooser =
        std::function<QString(const QString &caption, const QString &dir, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);

    BodyParamsRobotPage(QWidget *centre, QObject *module);

    // Entry i of values into field i, 0 where values has none.
    void showDHParams(const QVariantList &values);

public slots:
    void init() override;
    void updateAvailability() override;
    void loadFromRC() override;
    bool loadForm() override;
    bool saveForm() override;
    void importDHParams();

private:
    void buildForm();
    void onAnswer();
    bool readFile(const QString &fileName, QVector<double> *values);
    bool answered();

    QVector<senk::DoubleSpin *> m_fields;
    QVector<bool> m_changed;
    QPushButton *m_btnImport = nullptr;
    bool m_answered = false;
};

} // namespace plova
