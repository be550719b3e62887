// Keeps the helper library non-empty before its first helper lands.
