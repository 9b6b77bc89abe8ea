#pragma once

#include "app/ZakladniDialog.h"
#include "passport/ProduktyUtil.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

// Passport properties of one product: the rule, country of origin, traceability code and
// the harmful organisms for protected zones.
class TProduktVlastnostiForm : public TZakladniDialog {
    Q_OBJECT
public:
    explicit TProduktVlastnostiForm(QWidget* aRodic = nullptr);

    void Nastav(const QString& aId, const QString& aNazev, const QString& aNazev2,
                const QString& aNazevProPas);

    // In and out values.
    QString vyb_ZemePuvodu;
    QString vyb_KodVysledovatelnosti;
    tProduktPas vyb_Pas = ppPodleKategorie;
    QString vyb_SkodliveOrganismy;

    QLabel *eProduktId, *eProduktNazev, *eProduktNazev2, *eProduktNazevProPas;
    QGroupBox* ePas;
    QButtonGroup* ePasVolby;
    QLineEdit *eZemePuvodu, *eKodVysledovatelnosti, *eSkodliveOrganismy;

protected:
    void aOkExecute() override;
    void showEvent(QShowEvent* aUdalost) override;
};
