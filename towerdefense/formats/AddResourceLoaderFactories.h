#pragma once

// The game's two registration start-up actions (see engine/app/InitAction.h),
// queued by TD::CTD::Init:
//
// | id | action                          | prio | depends on | registers                 |
// | 19 | CAddResourceLoaderFactories     |  5   | 7          | the 18 game loader rows   |
// | 20 | CAddResourceSaverFactories      |  2   | 7          | the 17 game saver rows    |
//
// They log "Adding VUN Resource Loader Factories" and "Adding VUN Resource
// Saver Factories", register the rows of ResourceRows.h and pop themselves.

#include "engine/app/InitActions.h"

namespace TD
{
class CAddResourceLoaderFactories : public Engine::CEngineInitAction<19, 5, 7>
{
    ZK_DECLARE_TYPE(CAddResourceLoaderFactories, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CAddResourceSaverFactories : public Engine::CEngineInitAction<20, 2, 7>
{
    ZK_DECLARE_TYPE(CAddResourceSaverFactories, Engine::CInitAction)

    bool Update(float _fDt) override;
};
} // namespace TD
