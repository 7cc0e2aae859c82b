/*
 * Records what each progress dialog looked like at the moment it was shown: its label, whether it
 * is frameless, its modality and whether it has a push button. An application-wide event filter
 * does the recording, installed by the constructor and removed by the destructor, so dialogs are
 * recorded only while a watch exists. visibleDialogs counts the progress dialogs still visible
 * among the top-level widgets at the time of the call.
 */
#ifndef TESTS_PLOVA_DIALOGWATCH_H
#define TESTS_PLOVA_DIALOGWATCH_H

// What each progress dialog looked like when it was shown, for the helper's tests of
// dialogs that live only while a call runs.

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QVector>

class DialogWatch : public QObject
{
public:
    struct Seen
    {
        QString label;
        bool frameless = false;
        Qt::WindowModality modality = Qt::NonModal;
        bool cancelButton = true;
    };

    DialogWatch() { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }

    QVector<Seen> shown;

    QStringList labels() const
    {
        QStringList texts;
        for (const Seen &seen : shown)
            texts.append(seen.label);
        return texts;
    }

    static int visibleDialogs()
    {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<QProgressDialog *>(w) && w->isVisible() ? 1 : 0;
        return count;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        // Show arrives each time a dialog is shown, so a dialog shown twice is recorded twice in
        // shown.
        if (dialog && event->type() == QEvent::Show) {
            Seen seen;
            seen.label = dialog->labelText();
            seen.frameless = dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
            seen.modality = dialog->windowModality();
            // Any QPushButton child counts, so a dialog whose cancel button was removed gives
            // false here.
            seen.cancelButton = dialog->findChild<QPushButton *>() != nullptr;
            shown.append(seen);
        }
        // Returning false lets the event go on to the dialog, so watching never changes how
        // dialogs behave.
        return false;
    }
};

#endif
