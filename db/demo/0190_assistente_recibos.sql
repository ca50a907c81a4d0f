-- The demo clients' numbers, by which the new-receipt wizard finds them too.
UPDATE tbClientes SET no_cliente = 'CL-' + CONVERT(varchar(10), contacto_id) WHERE no_cliente IS NULL
GO
