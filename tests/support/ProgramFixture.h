// A test with the program's state set up as at start-up: a temporary program
// folder whose database is the open program database, scripted services,
// and the program-wide variables reset before and after.
#pragma once

#include "core/Globals.h"
#include "support/FakeServices.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture()
    {
        Globals::reset();
        Globals::state().db = folder.takeDatabase();
        Globals::state().programFolder = folder.path();
    }
    ~ProgramFixture() override { Globals::reset(); }

    TestProgramFolder folder;
    FakeServices::Scope fake;
};
