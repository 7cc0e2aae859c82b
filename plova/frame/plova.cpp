// The main module library: the station's pages, its body and its embedded resources.
