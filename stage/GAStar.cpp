/*
 * Finds a walk between two board cells with A* and hands it out as a stack of steps. GeneratePath
 * moves the head of the open list to the closed list and lets Expand and Link add or improve its
 * neighbours, until the end cell is taken or the open list runs dry. Both lists are chained
 * through the same pNext, so a node sits in one of them at a time. SetRows must come before
 * GeneratePath, and GetPath reads the latest search.
 */
#include "stage/GAStar.h"

#include <cstdlib>

namespace lumo {

GAStar::GAStar(MoveTest funcIsMoving) : m_funcIsMoving(std::move(funcIsMoving)) {}

// nRow is the factor of y in a cell's index, so it must be at least the board's width, or two
// cells share an index. With 8, cell (3, 2) gets 3 + 2 * 8 = 19.
void GAStar::SetRows(int nRow, bool IsDiagonal) {
    m_nRows = nRow;
    m_IsDiagonal = IsDiagonal;
}

void GAStar::Reset() {
    m_pOpen = m_pClose = m_pBest = nullptr;
    m_nodes.clear();
    while (!m_stackNode.empty()) m_stackNode.pop();
}

GAStar::S_Node* GAStar::NewNode() {
    // Each node has its own allocation, so the raw links between nodes stay valid while m_nodes
    // grows.
    m_nodes.push_back(std::make_unique<S_Node>());
    return m_nodes.back().get();
}

bool GAStar::GeneratePath(int nSx, int nSy, int nEx, int nEy) {
    Reset();
    m_ptStartPos = Vec2{static_cast<float>(nSx), static_cast<float>(nSy)};
    m_ptEndPos = Vec2{static_cast<float>(nEx), static_cast<float>(nEy)};
    m_nEndIndex = nEx + nEy * m_nRows;
    S_Node* start = NewNode();
    start->nX = nSx;
    start->nY = nSy;
    start->nH = std::abs(nEx - nSx) + std::abs(nEy - nSy);
    start->nF = start->nH;
    start->nIndex = nSx + nSy * m_nRows;
    m_pOpen = start;
    for (;;) {
        if (!m_pOpen) {
            m_pBest = nullptr;
            return false;
        }
        S_Node* n = m_pOpen;
        m_pOpen = n->pNext;
        n->pNext = m_pClose;
        m_pClose = n;
        m_pBest = n;
        // Tested when the node is taken, not when it is linked. A start equal to the end succeeds
        // at once and leaves an empty path.
        if (n->nIndex == m_nEndIndex) return true;
        Expand(n);
    }
}

void GAStar::Expand(S_Node* n) {
    // Below, right, above, left. Diagonal moves are never used by the game.
    const int dx[4] = {0, 1, 0, -1};
    const int dy[4] = {1, 0, -1, 0};
    for (int i = 0; i < 4; ++i) {
        const int x = n->nX + dx[i], y = n->nY + dy[i];
        const bool isEnd = x == static_cast<int>(m_ptEndPos.x) && y == static_cast<int>(m_ptEndPos.y);
        // The end cell skips the test, so a walk may end on a cell that cannot be walked on.
        if (isEnd || m_funcIsMoving(x, y)) Link(n, x, y);
    }
}

void GAStar::Link(S_Node* n, int x, int y) {
    // On a walk from (0, 0) to (2, 0), the walkable cell (1, 0) gets G 2, H 1 and F 3.
    const int g = n->nG + _GetMoveCost(x, y);
    const int index = x + y * m_nRows;
    if (S_Node* old = FindIn(m_pOpen, index)) {
        AddChild(n, old);
        if (g < old->nG) {
            old->pParent = n;
            old->nG = g;
            old->nF = g + old->nH;  // keeps its place in the open list
        }
        return;
    }
    if (S_Node* old = FindIn(m_pClose, index)) {
        AddChild(n, old);
        if (g < old->nG) {
            old->pParent = n;
            old->nG = g;
            old->nF = g + old->nH;
            // This node was expanded before, so its lower cost has to reach the nodes linked from
            // it.
            Propagate(old);
        }
        return;
    }
    S_Node* c = NewNode();
    c->pParent = n;
    c->nG = g;
    c->nH = std::abs(x - static_cast<int>(m_ptEndPos.x)) + std::abs(y - static_cast<int>(m_ptEndPos.y));
    c->nF = c->nG + c->nH;
    c->nX = x;
    c->nY = y;
    c->nIndex = index;
    InsertOpen(c);
    AddChild(n, c);
}

void GAStar::Propagate(S_Node* m) {
    for (int i = 0; i < m->nChildCnt; ++i) {
        S_Node* k = m->pChild[static_cast<size_t>(i)];
        if (m->nG + 1 < k->nG) {
            k->pParent = m;
            k->nG = m->nG + 1;
            k->nF = k->nH + m->nG + 1;
            m_stackNode.push(k);
        }
    }
    while (!m_stackNode.empty()) {
        S_Node* p = m_stackNode.top();
        m_stackNode.pop();
        for (int i = 0; i < p->nChildCnt; ++i) {
            S_Node* k = p->pChild[static_cast<size_t>(i)];
            if (p->nG + 1 < k->nG) {
                k->pParent = p;
                k->nG = p->nG + _GetMoveCost(k->nX, k->nY);
                k->nF = k->nG + k->nH;
                m_stackNode.push(k);
            }
        }
    }
}

void GAStar::InsertOpen(S_Node* node) {
    // With F values 3, 5, 5 in the list, a new 5 goes between the 3 and the first 5.
    if (!m_pOpen || m_pOpen->nF >= node->nF) {
        node->pNext = m_pOpen;
        m_pOpen = node;
        return;
    }
    S_Node* at = m_pOpen;
    while (at->pNext && at->pNext->nF < node->nF) at = at->pNext;
    node->pNext = at->pNext;
    at->pNext = node;
}

GAStar::S_Node* GAStar::FindIn(S_Node* list, int index) {
    for (S_Node* n = list; n; n = n->pNext)
        if (n->nIndex == index) return n;
    return nullptr;
}

void GAStar::AddChild(S_Node* parent, S_Node* child) {
    if (parent->nChildCnt < static_cast<int>(parent->pChild.size())) parent->pChild[static_cast<size_t>(parent->nChildCnt++)] = child;
}

std::stack<Vec2> GAStar::GetPath() const {
    std::stack<Vec2> path;
    // The start is the node without a parent, which ends the loop before it is pushed. After a
    // failed search m_pBest is null and the path is empty.
    for (const S_Node* n = m_pBest; n && n->pParent; n = n->pParent)
        path.push(Vec2{static_cast<float>(n->nX), static_cast<float>(n->nY)});
    return path;
}

}  // namespace lumo
