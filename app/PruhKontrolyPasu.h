#pragma once

// The passport check above the pages of the preview: a strip coloured by the worst finding
// ("Kontrola pasů: 1 chyba, 2 upozornění") that unfolds into the list of findings.

#include "passport/KontrolaPasu.h"

#include <QFrame>

class QLabel;
class QScrollArea;
class QToolButton;

class tPruhKontrolyPasu : public QFrame {
    Q_OBJECT
public:
    tPruhKontrolyPasu(const tKontrolaPasu& aKontrola, QWidget* aRodic = nullptr);

    bool JeRozbaleny() const;
    void Rozbal(bool aRozbalit);

    QToolButton* btKontrola; // the strip's text: a click unfolds or folds the list
    QToolButton* btRozbalit; // the same at the right end, saying which it does
    QLabel* eNalezy;         // the findings, one a paragraph
    QScrollArea* fSeznam;

protected:
    void resizeEvent(QResizeEvent* aUdalost) override;

private:
    void AktualizujText();
    void UpravVyskuSeznamu();
};
