#pragma once

#include "app/ZakladniDialog.h"

#include "config/ConfigUtil.h"
#include "shop/UNI.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class tRegistrovaneEshopy;
class tUlohaNaPozadi;
struct tVysledekUlohy;

// The number typed in a number field, never a message: a whole number (leading blanks and
// a sign allowed) gives itself, other text the number its first digits form, else 0.
int PrevedNaCeleCislo(const QString& aText);

// The settings dialog: every general setting of the configuration on four pages.
class TNastaveniForm : public TZakladniDialog {
    Q_OBJECT
public:
    // Asks for an existing folder, starting in aStart; empty when the user cancels.
    using tVyberSlozky = std::function<QString(QWidget* aRodic, const QString& aStart)>;

    TNastaveniForm(tConfig& aConfig, const tRegistrovaneEshopy& aRegistr, QWidget* aRodic = nullptr);

    void NactiZKonfigurace();
    // Takes every control's value into the settings object; the file is not written here.
    void UlozDoKonfigurace();
    void aVybratSlozkuExecute();
    // Enables the shop settings the selected shop type reads and greys out the others (their
    // values stay and are saved as they are). Without a known selection all stay enabled.
    void NastavPovolenaPole();
    // "Vyzkoušet spojení": tests the values as typed on a worker thread; pressed again while it
    // runs, it cancels. The result lines appear under the shop's fields as each check ends.
    void btVyzkousetSpojeniClick();
    bool TestSpojeniBezi() const;

    // The system's folder chooser unless a test puts its own here.
    tVyberSlozky fVyberSlozky;

    QLabel* eInfo;
    QTabWidget* pgStranky;
    QWidget *pgEshop, *pgFirma, *pgPasy, *pgDalsi;
    QComboBox* eTypEshopu;
    QLineEdit *eApiServer, *eApiKey, *eUsername, *ePassword, *eProduktyUrl, *eObjednavkyUrl,
        *ePocetObjednavek, *eStahovatPocetDni;
    QCheckBox* ePriAktualizaciObjednavekMazatCache;
    QLineEdit *eFirmaJmeno, *eFirmaUlice, *eFirmaPsc, *eFirmaMesto, *eFirmaIco, *eFirmaDic, *eFirmaRegCislo;
    QCheckBox *eBarevneLogoEu, *eJenRody;
    QLineEdit *eStdZemePuvodu, *eStdKodVysledovatelnosti, *eArchivPasuSlozka;
    QAction* aVybratSlozku;
    QCheckBox* ePoSpusteniMaximalizovat;
    QLineEdit* eParametrLatinskyNazev;
    QCheckBox* eUpravitKodyZboziDleHeureky;
    QPushButton* btVyzkousetSpojeni;
    QLabel* eVysledekTestu;

protected:
    void aOkExecute() override;
    void showEvent(QShowEvent* aUdalost) override;
    void done(int aVysledek) override;

private:
    void FormCreate();
    void VytvorStranky();
    // Every setting with its control, for both directions.
    std::vector<std::pair<QLineEdit*, QString tConfig::*>> TextovaPole() const;
    std::vector<std::pair<QLineEdit*, std::int32_t tConfig::*>> CiselnaPole() const;
    std::vector<std::pair<QCheckBox*, bool tConfig::*>> Prepinace() const;
    std::vector<std::pair<QWidget*, tUdajEshopu>> PoleEshopu() const;
    void UlozDo(tConfig& aCil) const;
    // The lines of the test shown so far; a change of the shop's fields makes them stale.
    void ZobrazVysledekTestu();
    void ZahodVysledekTestu();
    void TestSpojeniSkoncil(const tVysledekUlohy& aVysledek);

    tUlohaNaPozadi* fTestSpojeni;
    QStringList fRadkyTestu;   // "1" or "0" for a good or failed check, then its text
    bool fZahoditTest = false; // the running test's values were changed: its lines are dropped

    tConfig& fConfig;
    const tRegistrovaneEshopy& fRegistr;
};
