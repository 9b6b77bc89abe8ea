#include "connectors/Registrace.h"

#include "shop/UNI.h"

void RegistrujEshopy(tRegistrovaneEshopy& aRegistr) {
    // Each connector adds its line: aRegistr.Registruj(id, &descriptor).
    (void)aRegistr;
}
