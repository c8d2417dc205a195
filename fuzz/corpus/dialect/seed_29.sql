SELECT a.id, b.id FROM a, b WHERE a.x = b.x(+) UNION ALL SELECT a.id, c.id FROM a, c WHERE a.x = c.x(+) ORDER BY 1, 2
