#pragma once
// The walk of the knight or a partner across the board: an A* search over a
// linked open list kept in ascending F, with the costs, heuristic and
// tie-breaks that decide which of several equally short walks is taken (the
// footstep choice follows the first steps of the walk).
//
// Costs: entering a cell the passability test accepts costs 2, any other
// linked cell (the end cell) 1. H is the Manhattan distance to the end. The
// open list takes a new node in front of the first node with an F greater
// than or equal to its own, so among equal F the newest is expanded first.
// Neighbours are visited below, right, above, left (y grows downwards).
#include <array>
#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "platform/Math.h"

namespace lumo {

class GAStar {
public:
    struct S_Node {
        int nF = 0, nG = 0, nH = 0;
        int nX = 0, nY = 0;
        int nIndex = 0;
        int nChildCnt = 0;
        S_Node* pNext = nullptr;
        S_Node* pParent = nullptr;
        std::array<S_Node*, 8> pChild{};
    };
    // True when the cell (x, y) may be walked on; false also off the board.
    using MoveTest = std::function<bool(int x, int y)>;

    explicit GAStar(MoveTest funcIsMoving);

    void SetRows(int nRow, bool IsDiagonal);
    bool GeneratePath(int nSx, int nSy, int nEx, int nEy);
    // The cells of the last path found, the start left out: the first step
    // on top, the end cell at the bottom.
    std::stack<Vec2> GetPath() const;
    void Reset();

    std::stack<S_Node*>& stackNode() { return m_stackNode; }

private:
    int _GetMoveCost(int x, int y) const { return m_funcIsMoving(x, y) ? 2 : 1; }
    S_Node* NewNode();
    void Expand(S_Node* n);
    void Link(S_Node* n, int x, int y);
    void Propagate(S_Node* m);
    void InsertOpen(S_Node* node);
    static S_Node* FindIn(S_Node* list, int index);
    static void AddChild(S_Node* parent, S_Node* child);

    MoveTest m_funcIsMoving;
    S_Node* m_pOpen = nullptr;
    S_Node* m_pClose = nullptr;
    S_Node* m_pBest = nullptr;
    std::stack<S_Node*> m_stackNode;
    Vec2 m_ptStartPos{}, m_ptEndPos{};
    int m_nRows = 0;
    int m_nEndIndex = 0;
    bool m_IsDiagonal = false;
    std::vector<std::unique_ptr<S_Node>> m_nodes;  // every node of the current search
};

}  // namespace lumo
