// The 3-D view module library: the arm model, the 3-D monitor and the point-list view.
