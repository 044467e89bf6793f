// The margins of a printed document: a word processor's 2.5 cm, or the printer's own where
// it cannot print that close to the edge.
#include "core/office/document_page.h"

#include <gtest/gtest.h>

using namespace songrove::office;

TEST(DocumentPage, MarginsAreAWordProcessorsOrThePrintersWhereLarger)
{
    struct Case {
        QMarginsF printer;
        QMarginsF expected;
    };
    const Case cases[] = {
        {QMarginsF(), QMarginsF(25, 25, 25, 25)},
        {QMarginsF(3.5, 4.2, 3.5, 4.2), QMarginsF(25, 25, 25, 25)},
        {QMarginsF(25, 25, 25, 25), QMarginsF(25, 25, 25, 25)},
        {QMarginsF(30, 10, 0, 40.5), QMarginsF(30, 25, 25, 40.5)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(documentMargins(c.printer), c.expected);
}
