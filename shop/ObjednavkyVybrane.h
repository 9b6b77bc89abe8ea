#pragma once

// The orders shown in the orders grid: the ids that passed the filter, in the
// order of the column the user clicked last.

#include <QList>
#include <QString>
#include <cstdint>

class IObjednavky;

// Sort keys of the orders grid; the values are the column keys' fixed ordinals.
// Any other value sorts as orId.
enum tObjednavkyRazeni : int {
    orZadne = 0, // no key of its own: sorts as orId
    orId = 1,
    orFaktura = 2,
    orCisloObjednavky = 3,
    orJmeno = 4,
    orPsc = 5, // postcode with its spaces removed
    orMesto = 6,
    orUlice = 7,
    orVytvoreno = 8,
    orFirma = 9,
    orEmail = 10,
    orStatus = 11,
};

// An ordinary list of order ids (count, at, indexOf, clear, append) plus the sort state.
// A new selection sorts by id, newest first.
class tObjednavkyVybrane : public QList<std::int32_t> {
public:
    using QList<std::int32_t>::QList;

    tObjednavkyRazeni DejRazeni() const { return fRazeni; }
    bool DejSestupne() const { return fSestupne; }
    // -1 descending, +1 ascending: every comparison result is multiplied by it.
    int DejZnamenko() const { return fZnamenko; }

    void NastavSestupne(bool Value);
    // The same key again reverses the direction; a new key starts descending. Does not sort.
    void NastavNoveRazeni(tObjednavkyRazeni aNoveRazeni);
    // Sorts in place by the current key and direction, reading the orders through aObjednavkyIface.
    // Ids the view does not know sort as an empty key with id -1; a null view sorts every id so.
    void SeradObjednavky(IObjednavky* aObjednavkyIface);

private:
    tObjednavkyRazeni fRazeni = orId;
    bool fSestupne = true;
    int fZnamenko = -1;
};

// What the orders grid lists: the order list's filter with the text trimmed, sorted by the
// selection's key. Without an order list the selection is emptied.
void VyberObjednavky(IObjednavky* aObjednavky, const QString& aFiltr, tObjednavkyVybrane& aVybrane);
