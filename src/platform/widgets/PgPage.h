#pragma once

// One page of a paged document as it is drawn.
class PgPage
{
public:
    explicit PgPage(int absolutePage) : m_absolutePage(absolutePage) {}

    // The page's index in the document, from 0.
    int getAbsolutePage() const { return m_absolutePage; }

private:
    int m_absolutePage;
};
