/*
 * Fills the shop registry with the descriptors of four connectors, each under its own id; every
 * call passes a pointer to a descriptor object.
 */
#include "connectors/Registrace.h"

#include "connectors/DemoEshopUtil.h"
#include "connectors/EshopRychleUtil.h"
#include "connectors/ShoptetUtil.h"
#include "connectors/WebarealUtil.h"
#include "shop/UNI.h"

void RegistrujEshopy(tRegistrovaneEshopy& aRegistr) {
    // Each connector adds its line: aRegistr.Registruj(id, &descriptor).
    aRegistr.Registruj(tEshopRychleEshop::kId, &EshopRychleEshop());
    aRegistr.Registruj(tDemoEshopEshop::kId, &tDemoEshopEshop::Popis());
    // ShoptetEshop() already returns that pointer, to a function-local static.
    aRegistr.Registruj(tShoptetEshop::kId, ShoptetEshop());
    aRegistr.Registruj(tWebArealEshop::kId, &tWebArealEshop::Popis());
}
