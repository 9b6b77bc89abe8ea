/*
 * Checks NactiNastaveniEmailu and UlozNastaveniEmailu on Config.ini: the defaults without creating
 * a file, clamped and trimmed values, a round trip that keeps foreign lines and never writes a
 * password, and a save of the main settings through tConfig that leaves the [email] section
 * intact.
 */
#include "config/NastaveniEmailu.h"
#include "config/ConfigUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(NastaveniEmailu, DefaultsClampingAndARoundTripThatKeepsTheRestOfTheFile) {
    tTestDir dir;
    const QString ini = dir.Soubor("Config.ini");
    EXPECT_EQ(NactiNastaveniEmailu(ini), tNastaveniEmailu{});
    EXPECT_FALSE(dir.Existuje("Config.ini"));

    dir.Zapis("Config.ini",
              "; poznámka\r\n[Main]\r\nTypEshopu=999\r\nNeznamy=1\r\n"
              "[email]\r\nport=70000\r\nZabezpeceni=7\r\nCasovyLimit=1\r\nserver= smtp.example.cz \r\n");
    tNastaveniEmailu n = NactiNastaveniEmailu(ini);
    EXPECT_EQ(n.fServer, "smtp.example.cz");
    EXPECT_EQ(n.fPort, 65535);
    EXPECT_EQ(n.fZabezpeceni, tZabezpeceniSmtp::Ssl);
    EXPECT_EQ(n.fCasovyLimit, 5);

    n.fPort = 587;
    n.fZabezpeceni = tZabezpeceniSmtp::StartTls;
    n.fUzivatel = "školka@example.cz";
    n.fOdesilatelAdresa = "pasy@example.cz";
    n.fCasovyLimit = 60;
    UlozNastaveniEmailu(ini, n);
    EXPECT_EQ(NactiNastaveniEmailu(ini), n);

    const QString text = QString::fromUtf8(dir.Precti("Config.ini"));
    EXPECT_TRUE(text.contains("; poznámka"));
    EXPECT_TRUE(text.contains("Neznamy"));
    EXPECT_FALSE(text.contains("Heslo", Qt::CaseInsensitive)) << "the password never goes to the file";
    tConfig c(dir.Cesta());
    c.NactiIniSoubor();
    EXPECT_EQ(c.TypEshopu, 999);
    // Saving the main settings keeps the e-mail section.
    c.ZapisDoIniSouboru();
    EXPECT_EQ(NactiNastaveniEmailu(ini), n);
}

} // namespace
