#pragma once

// The HTTP client's default limits replaced for as long as this lives (tests shorten the waits
// for a silent server); the previous ones come back afterwards, also after a failed assertion.

#include "connectors/HttpUtil.h"

class tTestLimityHttp {
public:
    explicit tTestLimityHttp(const tHttpLimity& aLimity) : fPuvodni(tHttpKlient::VychoziLimity()) {
        tHttpKlient::NastavVychoziLimity(aLimity);
    }
    ~tTestLimityHttp() { tHttpKlient::NastavVychoziLimity(fPuvodni); }
    tTestLimityHttp(const tTestLimityHttp&) = delete;
    tTestLimityHttp& operator=(const tTestLimityHttp&) = delete;

private:
    tHttpLimity fPuvodni;
};
