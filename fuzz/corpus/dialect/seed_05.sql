SELECT a.id FROM a, b WHERE a.x = b.x(+) -- join b
  AND a.z > 4 ORDER BY a.id