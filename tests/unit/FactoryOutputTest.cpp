// Every factory program sends exactly the MIDI it sent when this table was written: each one
// is played the same way (tests/support/FactoryRender.h: keys held under a playing host, the
// program chosen while the engines play, the keys pressed again and released) and the hash of
// its output is compared. A change to the engines or to what a program loads that is meant to
// leave the sound alone must leave every hash alone.

#include "content/FactoryList.h"
#include "support/FactoryRender.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace
{
    // By factory program number: the 40 tower programs, then the 109 harp programs.
    constexpr uint64_t expectedOutput[] = {
        0xc847d379d0686e4full, 0x4cabe82d6bdc4cacull, 0xc4c2c038c990d3a9ull, 0x6a98a0f649bf406full,
        0xe2d16d69e47b6f12ull, 0x5bd01ed88f40777aull, 0xafdc42092239c14cull, 0xfd6e83c1e65581b6ull,
        0x834244b71a32a8abull, 0x6dff60bb87f0928aull, 0xdb31ce59cfc2779cull, 0x0c401c3e6bfc7adcull,
        0xe37aa9ef8416e6dcull, 0x342e785e4ab3fa97ull, 0x904f227e84823bc2ull, 0x4bf04be47b9a7410ull,
        0x80b27f38b86467c9ull, 0x57982b04ebb491e4ull, 0x283198824d8d6bb4ull, 0x7b5d153efd3bf617ull,
        0x70ee7b75ee746168ull, 0x1f4e997145de57d4ull, 0x96e0f5822f47dd42ull, 0xec623612a7e29ce4ull,
        0x153a73f672dbe032ull, 0x2bf08fcd97d14ca0ull, 0x9ac953ef9f4ee4a2ull, 0x0c42bb0e8f42f830ull,
        0x8dcd7f0cb7835be7ull, 0xe9c2acda5c690f23ull, 0x42d7909fb86d25c1ull, 0x973766ff64049311ull,
        0x932eab520e7fad4dull, 0x01ec07e63a39202eull, 0x2eb29b21a9da25b0ull, 0x12d11d0c5703ea16ull,
        0x27f1aa844eaf80a2ull, 0x2e569be67b47bbe6ull, 0xc11d6139030b9e95ull, 0x72a7d61c414794aeull,
        0x55959938038cc7fcull, 0xee89e6fc3dd65535ull, 0x07e7327fb6ab5774ull, 0xe03c05c005b9487full,
        0x9e6a820f1e942432ull, 0xbb8a12d505cf786full, 0x7ac51b3e2897c8bfull, 0x7ba13ea90665ae54ull,
        0xbc6cfccd018a840eull, 0x440e800e73e336d2ull, 0xd4fc25a5676554c4ull, 0x3b01cec6432d0ec7ull,
        0x5dd2804e6e948d9cull, 0xcce60e3a85d560ecull, 0x27edc32c3340dfa2ull, 0x412f90c8e4d506deull,
        0x0fd3c85ec39350f1ull, 0x2e627439aa6c3bdeull, 0x12518809eea11e6cull, 0x74a7ed65fc802cf9ull,
        0xf3423dc8ebb70522ull, 0x59840b519c15f3f3ull, 0x75c46bdd7d378ad9ull, 0x112b55ba3125dc04ull,
        0x382917a6afbf5d69ull, 0x5a4ffc359ba309d2ull, 0xc7ceb025b8827039ull, 0x839985c2e5e8a224ull,
        0xe096fcff0258e530ull, 0x856acfc3c3024726ull, 0xc3eb64ec6647801eull, 0xac2b969a6b61e964ull,
        0x4bd437ffd2376fddull, 0xa32fe927b241f099ull, 0x8f81497a9321b7dcull, 0x32e92923b6a4d7e8ull,
        0x09a403615262961eull, 0x599db97a99588874ull, 0xe979f18a0c4c403bull, 0xb48a7863c620f5eeull,
        0xf05c4a0644bf0170ull, 0x0264debd79b32f27ull, 0xb5370d28fc7631feull, 0xceb3a9131046e23aull,
        0x208dd5ca3bea6f7full, 0x052ffeb9ff5d9bdbull, 0xb41e966567160bc9ull, 0x4bffd2cd4bc4a640ull,
        0x7b713a86e3dae530ull, 0xfe1b465f1562553full, 0x734c5d990a9ade3full, 0xde5009b972a5f359ull,
        0x7d99b7e508ceb3b9ull, 0xcaef296d0c988c8aull, 0x571ace03958b343cull, 0xf62191cd37d8039full,
        0xb0c4f1adaa5ee3b9ull, 0x0eab98c54a6292b1ull, 0xdbc75a956bc3db1aull, 0x058ecec43fa5f8f3ull,
        0x19d4b16c8ebc6e02ull, 0x624f135bacab5ca5ull, 0x8daf6a06cadab077ull, 0x00fe6836f0bb3fddull,
        0xc124764b35e9923aull, 0x929e60ea640a036bull, 0xa5b569d6d9455851ull, 0x4d59dd7d80543dbbull,
        0xde4931167664a752ull, 0x72c85196ebed60abull, 0x0de0c5995ffc25ceull, 0x7dafadf5d0b86d4dull,
        0x8032a471054d6889ull, 0x921f5db07721ba7full, 0xf50261023c7029c6ull, 0x85b7aa22064c54d0ull,
        0x21e8cf72283fd3f5ull, 0xe117a63477157b3dull, 0xff830314f0ab91e1ull, 0x7ae943f9e6dad73cull,
        0xe973957bb64f84f9ull, 0xd001318f310be8e2ull, 0x78773403bf6a8f0cull, 0x17ca470443135e54ull,
        0x46f5b4b01de24967ull, 0xefecaa235aff81f8ull, 0xe3503ac6df74891aull, 0xfcfc1c21e553802cull,
        0xebfd980b68a839e8ull, 0x0f70973437516be1ull, 0xc3f88d248f669507ull, 0xc8eb9a6810e92e6full,
        0xf7d536fbb7a12fb1ull, 0xc9176dcc689a7f3aull, 0xb7f50ddf7c1b11bfull, 0x347efa06142e5495ull,
        0x98df55946e441257ull, 0x44d8d7efdc78ab12ull, 0x7a4682971151a531ull, 0x2e191ca485cd2413ull,
        0x1c5683a5743d054aull, 0xa8a58cec9f6e83edull, 0x4601fe2e7e42f2f9ull, 0x5332e4d27eed2a59ull,
        0x02b23845eb087ab1ull, 0xbc01db846cff3626ull, 0x9809708ca1031de0ull, 0x800048af9cc46e35ull,
        0x96db724d75304574ull,
    };
}

// The table is matched to the programs by position alone: hash i belongs to entry i of
// factoryList(). Inserting, removing or moving a program therefore shifts each later one onto a
// neighbour's hash. A program put in at 40, for example, would set the 109 harp programs against
// the wrong entries, although none of them sounds different.
TEST (FactoryOutput, EveryProgramSendsTheMidiItAlwaysSent)
{
    // Stands before the first call to factoryList() and the first render, and is destroyed only
    // when the test ends, so it is in place for the whole run. Keep it the first statement.
    TempHome home;
    // Converted to int once, so that the loop counter, the table size and the argument of
    // renderFactoryProgram() share one signed type.
    const int count = (int) factoryList().size();
    // Has to be an ASSERT: the loop below indexes expectedOutput without a bounds check, and a
    // longer program list would read past its end. The array is declared without a size, so
    // std::size counts the hashes really written there, 40 + 109 = 149.
    ASSERT_EQ (count, (int) std::size (expectedOutput));
    // EXPECT lets the loop go on after a mismatch, so one run names each program whose output
    // changed. A single name points to that program's own data, a long list to something the
    // programs share. The table has four hashes to a row: program 41 is the second hash of the
    // eleventh row, since that row starts at 40.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (renderFactoryProgram (i), expectedOutput[i])
            << "program " << i << " " << factoryList()[(size_t) i].name;
}
