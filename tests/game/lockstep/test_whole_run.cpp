// The assembled cartridge and the whole-run lockstep: the game's code laid over the
// synthetic cartridge's tables without a clash, and the cartridge's script played
// translated and wholly interpreted, alike at every wait for the V-interrupt.
#include <gtest/gtest.h>

#include <cstdio>

#include "cart_script.h"
#include "code_image.h"
#include "whole_run.h"

namespace {

using namespace lockstep;

TEST(AssembledCart, CodeLandsOnNoTableByte) {
    const CodeImage& code = code_image();
    ASSERT_EQ(code.error, "");
    const AssembledCart& c = assembled_cart();
    for (std::uint32_t a : c.clashes)
        ADD_FAILURE() << "a table byte under " << code_describe(code, a);
    EXPECT_GT(c.code_bytes, 0u);
}

TEST(WholeRun, TheScriptRunsAlikeTranslatedAndInterpretedAtEveryWait) {
    const WholeRun r = whole_run_lockstep(cart::play_script);
    EXPECT_TRUE(r.equal) << r.report;
    EXPECT_GT(r.waits, 100);
    EXPECT_EQ(r.waits_compared, r.waits);
    std::printf("[lockstep] %d frames, %d waits translated, %d compared interpreted\n", r.frames,
                r.waits, r.waits_compared);
}

}   // namespace
