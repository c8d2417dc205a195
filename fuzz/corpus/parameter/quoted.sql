select 1 from dual where a = ':x' and b = :y -- :z
 and c = "q:w" /* :v */ and d = 1::2